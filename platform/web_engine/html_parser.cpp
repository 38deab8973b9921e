/*
 * Builds a DOM tree from tokenizer output with a stack of open elements, following a reduced form
 * of HTML tree construction. Document parsing passes through phases before the body, creating
 * implied html, head and body elements on demand, and all three exist once the last token is
 * handled. Fragment parsing starts with the context node at the bottom of the stack, already in
 * body mode. Start tags close the elements the new tag implicitly ends, end tags pop back to a
 * matching element within scope, and nesting is capped at kMaxTreeDepth.
 */
#include "platform/web_engine/html_parser.h"

#include <algorithm>
#include <vector>

#include "platform/web_engine/html_tokenizer.h"
#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

// True when the tag equals an entry of the fixed list, found by a linear scan.
template <size_t N>
bool OneOf(std::string_view tag, const std::string_view (&set)[N]) {
  return std::find(std::begin(set), std::end(set), tag) != std::end(set);
}

// Tags that go into the head while the body has not started.
constexpr std::string_view kHeadContent[] = {"base", "basefont", "bgsound", "link", "meta",
                                             "noscript", "script", "style", "title", "template"};

// Start tags that end an open <p>.
constexpr std::string_view kClosesParagraph[] = {
    "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",
    "dl", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6",
    "header", "hgroup", "hr", "li", "dd", "dt", "listing", "main", "menu", "nav", "ol", "p", "pre",
    "section", "summary", "table", "ul", "xmp", "plaintext"};

// The "special" elements: an end tag of an inline element does not reach
// through them.
constexpr std::string_view kSpecial[] = {
    "address", "applet", "area", "article", "aside", "base", "basefont", "bgsound", "blockquote",
    "body", "br", "button", "caption", "center", "col", "colgroup", "dd", "details", "dir", "div",
    "dl", "dt", "embed", "fieldset", "figcaption", "figure", "footer", "form", "frame", "frameset",
    "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "iframe", "img",
    "input", "li", "link", "listing", "main", "marquee", "menu", "meta", "nav", "noembed",
    "noframes", "noscript", "object", "ol", "p", "param", "plaintext", "pre", "script", "section",
    "select", "source", "style", "summary", "table", "tbody", "td", "template", "textarea", "tfoot",
    "th", "thead", "title", "tr", "track", "ul", "wbr", "xmp"};

// Elements that bound FindInScope and the search by heading end tags: an open element below one of
// these is out of reach.
constexpr std::string_view kScopeBoundary[] = {"html", "table", "td", "th", "caption", "marquee",
                                               "object", "applet", "template"};

constexpr std::string_view kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};

class TreeBuilder {
 public:
  // For a fragment the context is pushed as the bottom of the stack, and its depth is kept so the
  // depth cap counts from its real position in the document.
  TreeBuilder(Document& doc, Node* context) : doc_(doc) {
    if (context) {
      fragment_ = true;
      stack_.push_back(context);
      baseDepth_ = context->Depth();
      phase_ = Phase::InBody;
    }
  }

  void Run(std::string_view html) {
    HtmlTokenizer tokenizer(html);
    HtmlToken token;
    // Tokens are handled in document order; doctypes are dropped.
    while (tokenizer.Next(token)) {
      switch (token.kind) {
        case HtmlToken::Kind::StartTag: StartTag(token); break;
        case HtmlToken::Kind::EndTag: EndTag(token); break;
        case HtmlToken::Kind::Text: Text(token.data); break;
        case HtmlToken::Kind::Comment: Comment(token.data); break;
        case HtmlToken::Kind::Doctype: break;
      }
    }
    // A document always ends up with html, head and body, even for empty input; a fragment gets
    // none of them added.
    if (!fragment_) {
      EnsureHtml();
      EnsureHead();
      EnsureBody();
    }
  }

 private:
  enum class Phase { Initial, InHead, AfterHead, InBody };

  // Requires a non-empty stack.
  Node* Current() const { return stack_.back(); }

  // The html element goes directly under the document root and becomes the bottom of the stack.
  void EnsureHtml() {
    if (html_) return;
    html_ = doc_.CreateElement("html");
    doc_.root()->AppendChild(html_);
    stack_.push_back(html_);
  }

  void EnsureHead() {
    EnsureHtml();
    if (head_) return;
    head_ = doc_.CreateElement("head");
    // Inserted before body_, so the head precedes a body made earlier.
    html_->InsertBefore(head_, body_);
  }

  void EnsureBody() {
    EnsureHead();
    // Returns early only when the parser is already in body mode.
    if (phase_ == Phase::InBody && body_) return;
    // Leave the head: pop everything above html.
    while (stack_.size() > 1) stack_.pop_back();
    if (!body_) {
      body_ = doc_.CreateElement("body");
      html_->AppendChild(body_);
    }
    stack_.push_back(body_);
    phase_ = Phase::InBody;
  }

  // Attributes already present keep their values; this is used for repeated html and body tags.
  static void MergeAttributes(Node* target, const HtmlToken& token) {
    for (const HtmlAttribute& a : token.attributes) {
      if (!target->HasAttribute(a.name)) target->SetAttribute(a.name, a.value);
    }
  }

  int DepthOfStackTop() const {
    // In document mode html sits at stack index 0, so the stack size is the top element's depth. A
    // fragment adds the number of elements above the context to the context's Depth().
    return fragment_ ? baseDepth_ + static_cast<int>(stack_.size()) - 1 : static_cast<int>(stack_.size());
  }

  Node* Insert(const HtmlToken& token) {
    Node* element = doc_.CreateElement(token.name);
    for (const HtmlAttribute& a : token.attributes) element->SetAttribute(a.name, a.value);
    Node* parent = Current();
    // When the top is already at the cap, the new element goes to the top's parent and is not
    // pushed, so the content that follows stays at the same level.
    if (DepthOfStackTop() + 1 > kMaxTreeDepth) {
      // Too deep: the element becomes a sibling at the deepest level allowed.
      parent = parent->parent() ? parent->parent() : parent;
      parent->AppendChild(element);
      return element;
    }
    parent->AppendChild(element);
    if (!IsVoidElement(token.name)) {
      // An element placed at the last allowed depth is appended but not pushed, so its content
      // goes to its parent. Void elements are never pushed since they hold no content.
      if (DepthOfStackTop() + 1 < kMaxTreeDepth) stack_.push_back(element);
    }
    return element;
  }

  // Index in the stack of the nearest open element named `tag` above any
  // scope boundary, or -1.
  int FindInScope(std::string_view tag, bool buttonScope = false) const {
    // Index 0 (html or the context) is never examined, so a match there is not found.
    for (int i = static_cast<int>(stack_.size()) - 1; i >= Bottom(); --i) {
      Node* n = stack_[i];
      if (n->tag() == tag) return i;
      // With buttonScope an open button also stops the search, so a p outside a button is not
      // closed from inside it.
      if (OneOf(n->tag(), kScopeBoundary) || (buttonScope && n->tag() == "button")) return -1;
    }
    return -1;
  }

  // The bottom of the stack (html, or the fragment's context) stays open.
  int Bottom() const { return 1; }

  void PopTo(int index) {
    // Pops the element at `index` and everything above it; never the
    // bottom of the stack (html, or the fragment's context).
    index = std::max(index, Bottom());
    while (static_cast<int>(stack_.size()) > index) stack_.pop_back();
  }

  void CloseParagraph() {
    // Closes the open p together with everything opened inside it.
    int p = FindInScope("p", true);
    if (p >= 0) PopTo(p);
  }

  // Closes an open list item (li, or dd/dt) unless a special element other
  // than address, div and p lies between.
  void CloseListItem(std::initializer_list<std::string_view> items) {
    // Example: in li > div, the div is passed over and the li closed; in li > ul, the ul stops the
    // search, so the new li nests inside the list.
    for (int i = static_cast<int>(stack_.size()) - 1; i >= Bottom(); --i) {
      std::string_view t = stack_[i]->tag();
      if (std::find(items.begin(), items.end(), t) != items.end()) {
        PopTo(i);
        return;
      }
      if (OneOf(t, kSpecial) && t != "address" && t != "div" && t != "p") return;
    }
  }

  // Closes the nearest open element of `tags` below the nearest `stopAt`.
  void CloseUpTo(std::initializer_list<std::string_view> tags, std::initializer_list<std::string_view> stopAt) {
    // Used for table parts: a new tr closes an open tr but never reaches past the enclosing table.
    for (int i = static_cast<int>(stack_.size()) - 1; i >= Bottom(); --i) {
      std::string_view t = stack_[i]->tag();
      if (std::find(tags.begin(), tags.end(), t) != tags.end()) {
        PopTo(i);
        return;
      }
      if (std::find(stopAt.begin(), stopAt.end(), t) != stopAt.end()) return;
    }
  }

  void StartTag(const HtmlToken& token) {
    const std::string& tag = token.name;
    if (tag == "html") {
      // Fragments ignore html tags; in a document a repeated html tag only adds missing
      // attributes.
      if (fragment_) return;
      EnsureHtml();
      MergeAttributes(html_, token);
      return;
    }
    if (!fragment_ && phase_ != Phase::InBody) {
      if (tag == "head") {
        // Only the first head start tag opens the head; a later one is ignored.
        if (!head_) {
          EnsureHead();
          stack_.push_back(head_);
          phase_ = Phase::InHead;
        }
        return;
      }
      // body or frameset starts the body element with the tag's own name and attributes, closing
      // anything still open in the head.
      if (tag == "body" || tag == "frameset") {
        EnsureHead();
        while (stack_.size() > 1) stack_.pop_back();
        body_ = doc_.CreateElement(tag);
        for (const HtmlAttribute& a : token.attributes) body_->SetAttribute(a.name, a.value);
        html_->AppendChild(body_);
        stack_.push_back(body_);
        phase_ = Phase::InBody;
        return;
      }
      if (OneOf(tag, kHeadContent)) {
        EnsureHead();
        // Head content after the head was closed reopens it. Elements such as title and script are
        // pushed, so their text goes inside them.
        if (Current() == html_) stack_.push_back(head_);
        Insert(token);
        return;
      }
      // Any other tag implies the body and is then handled like a tag in the body.
      EnsureBody();
    }
    if (tag == "body") {
      // In body mode a stray body tag only adds missing attributes to the body, and a head tag is
      // ignored.
      if (body_) MergeAttributes(body_, token);
      return;
    }
    if (tag == "head") return;

    // Runs before the special cases, so in <p>a<div> the p is closed before the div is inserted.
    if (OneOf(tag, kClosesParagraph)) CloseParagraph();
    if (tag == "li") {
      CloseListItem({"li"});
    } else if (tag == "dd" || tag == "dt") {
      CloseListItem({"dd", "dt"});
    } else if (OneOf(tag, kHeadings)) {
      // Only a heading directly at the top is closed, so <h1><h2> makes siblings, while a heading
      // inside another element nests.
      if (OneOf(Current()->tag(), kHeadings)) stack_.pop_back();
    } else if (tag == "option") {
      if (Current()->tag() == "option") stack_.pop_back();
    } else if (tag == "optgroup") {
      if (Current()->tag() == "option") stack_.pop_back();
      if (Current()->tag() == "optgroup") stack_.pop_back();
    } else if (tag == "a") {
      // An a still open in scope is closed before a new one starts, so links never nest; button
      // and nobr work the same way.
      int a = FindInScope("a");
      if (a >= 0) PopTo(a);
    } else if (tag == "button") {
      int b = FindInScope("button");
      if (b >= 0) PopTo(b);
    } else if (tag == "tr") {
      CloseUpTo({"tr"}, {"table"});
    } else if (tag == "td" || tag == "th") {
      CloseUpTo({"td", "th"}, {"table", "tr"});
    } else if (tag == "tbody" || tag == "thead" || tag == "tfoot") {
      CloseUpTo({"tbody", "thead", "tfoot"}, {"table"});
    } else if (tag == "nobr") {
      int n = FindInScope("nobr");
      if (n >= 0) PopTo(n);
    }
    // Every start tag that reaches this point is inserted at the current element.
    Insert(token);
  }

  void EndTag(const HtmlToken& token) {
    const std::string& tag = token.name;
    if (!fragment_ && phase_ != Phase::InBody) {
      EnsureHtml();
      // </head> leaves the head and moves to the after-head phase.
      if (tag == "head" && head_) {
        while (stack_.size() > 1) stack_.pop_back();
        phase_ = Phase::AfterHead;
        return;
      }
      // Closes the element at the top when the names match, such as </title>; html and head
      // themselves are not closed here.
      if (Current() != html_ && Current() != head_ && Current()->tag() == tag) {
        stack_.pop_back();
        return;
      }
      // Other end tags before the body are ignored, except br, which enters the body.
      if (tag != "br") return;
      EnsureBody();
    }
    if (tag == "body" || tag == "html") return;  // content after them still goes into the body
    if (tag == "br") {
      // An end br acts as a start br.
      HtmlToken br;
      br.kind = HtmlToken::Kind::StartTag;
      br.name = "br";
      Insert(br);
      return;
    }
    // Example: "</p>" with no open p inserts an empty p and closes it at once; if the depth cap
    // kept that p off the stack, nothing is popped.
    if (tag == "p") {
      int p = FindInScope("p", true);
      if (p < 0) {
        HtmlToken empty;
        empty.kind = HtmlToken::Kind::StartTag;
        empty.name = "p";
        Insert(empty);
        p = static_cast<int>(stack_.size()) - 1;
        if (Current()->tag() != "p") return;
      }
      PopTo(p);
      return;
    }
    if (OneOf(tag, kHeadings)) {
      // Any heading end tag closes the nearest open heading of any level, so </h2> closes an open
      // h1.
      for (int i = static_cast<int>(stack_.size()) - 1; i >= Bottom(); --i) {
        std::string_view t = stack_[i]->tag();
        if (OneOf(t, kHeadings)) {
          PopTo(i);
          return;
        }
        if (OneOf(t, kScopeBoundary)) return;
      }
      return;
    }
    // End tags of special elements count only within scope, so a </div> inside a table cell cannot
    // close a div outside the table.
    if (OneOf(tag, kSpecial)) {
      int i = FindInScope(tag);
      if (i >= 0) PopTo(i);
      return;
    }
    // Any other end tag: the nearest open element of that name, unless a
    // special element lies between.
    for (int i = static_cast<int>(stack_.size()) - 1; i >= Bottom(); --i) {
      std::string_view t = stack_[i]->tag();
      if (t == tag) {
        PopTo(i);
        return;
      }
      // Example: in b > div, </b> is ignored because div is special.
      if (OneOf(t, kSpecial)) return;
    }
  }

  // Consecutive text goes into one text node by extending the last child's data.
  void AppendText(Node* parent, std::string_view text) {
    if (text.empty()) return;
    Node* last = parent->lastChild();
    if (last && last->IsText()) {
      last->SetData(last->data() + std::string(text));
      return;
    }
    // A newline right after <pre> or <textarea> is not content.
    if (!parent->firstChild() && (parent->Is("pre") || parent->Is("textarea") || parent->Is("listing")) &&
        text.front() == '\n') {
      // Only the first newline is dropped, and only while the element has no children yet.
      text.remove_prefix(1);
      if (text.empty()) return;
    }
    parent->AppendChild(doc_.CreateText(std::string(text)));
  }

  void Text(std::string_view text) {
    if (!fragment_ && phase_ != Phase::InBody) {
      EnsureHtml();
      // Inside <title>, <style> or <script> of the head.
      if (Current() != html_ && Current() != head_) {
        AppendText(Current(), text);
        return;
      }
      // Before the body, whitespace-only text outside head elements is dropped; other text starts
      // the body and loses its leading whitespace.
      size_t i = 0;
      while (i < text.size() && IsAsciiSpace(text[i])) ++i;
      if (i == text.size()) return;
      EnsureBody();
      text.remove_prefix(i);
    }
    AppendText(Current(), text);
  }

  void Comment(std::string_view text) {
    // Before html exists, a comment goes straight under the document root.
    Node* parent = stack_.empty() ? doc_.root() : Current();
    parent->AppendChild(doc_.CreateComment(std::string(text)));
  }

  Document& doc_;
  std::vector<Node*> stack_;
  Node* html_ = nullptr;
  Node* head_ = nullptr;
  Node* body_ = nullptr;
  Phase phase_ = Phase::Initial;
  bool fragment_ = false;
  int baseDepth_ = 0;
};

}  // namespace

// Parses a whole document into document, creating html, head and body as needed.
void ParseDocument(Document& document, std::string_view html) {
  TreeBuilder builder(document, nullptr);
  builder.Run(html);
}

void ParseFragment(Document& document, Node* context, std::string_view html) {
  // Without a context node, nothing is parsed.
  if (!context) return;
  TreeBuilder builder(document, context);
  builder.Run(html);
}

}  // namespace wke
