/*
 * Builds and queries the document tree and writes it back out as HTML. A Document owns every Node
 * in a vector indexed by the node's id, and nodes link to each other with plain pointers. Every
 * mutation that can be seen (tree shape, attributes, text) ends in Document::NoteChange, which
 * bumps the version and fires onChange. Walks use NextInPreOrder bounded by a scope node instead
 * of recursion. Detached subtrees are freed through Document::Release unless a script holds one of
 * their nodes. Serialization recurses but stops descending at kMaxTreeDepth.
 */
#include "platform/web_engine/dom.h"

#include <algorithm>

#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

// Splits at runs of ASCII whitespace and drops empty pieces, so "  a  b " gives {"a", "b"} and a
// blank value gives an empty list; duplicates are kept.
std::vector<std::string> SplitClasses(std::string_view value) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && IsAsciiSpace(value[i])) ++i;
    size_t start = i;
    while (i < value.size() && !IsAsciiSpace(value[i])) ++i;
    if (i > start) out.emplace_back(value.substr(start, i - start));
  }
  return out;
}

std::string CollapseWhitespace(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (IsAsciiSpace(c)) {
      // Setting the flag only once something has been written drops leading whitespace. Emitting
      // the space only before the next visible character drops trailing whitespace, so " a \n b "
      // becomes "a b".
      space = !out.empty();
    } else {
      if (space) out.push_back(' ');
      space = false;
      out.push_back(c);
    }
  }
  return out;
}

// '&' is always escaped. Inside an attribute, '<' and '>' stay raw and '"' becomes &quot;, because
// the value is written between double quotes. In text, '"' stays raw and only '<' and '>' are
// escaped. Every other byte passes through unchanged.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': if (attribute) out.push_back(c); else out += "&lt;"; break;
      case '>': if (attribute) out.push_back(c); else out += "&gt;"; break;
      case '"': if (attribute) out += "&quot;"; else out.push_back(c); break;
      default:
        out.push_back(c);
    }
  }
}

// Text inside these elements is written back verbatim by Serialize, not escaped.
bool IsRawTextElement(std::string_view tag) {
  return tag == "script" || tag == "style" || tag == "xmp" || tag == "iframe" || tag == "noembed" ||
         tag == "noframes" || tag == "noscript" || tag == "plaintext";
}

// Writes the children of `node`, not `node` itself. `depth` is the absolute depth of `node`; at
// kMaxTreeDepth an element's children are skipped but its end tag is still written. Void elements
// get no end tag and their children are never written. Document nodes found as children produce
// nothing.
void Serialize(std::string& out, const Node* node, int depth) {
  for (const Node* c = node->firstChild(); c; c = c->nextSibling()) {
    switch (c->type()) {
      case NodeType::Text:
        if (node->IsElement() && IsRawTextElement(node->tag())) out += c->data();
        else AppendEscaped(out, c->data(), false);
        break;
      case NodeType::Comment:
        out += "<!--";
        out += c->data();
        out += "-->";
        break;
      case NodeType::Element:
        out.push_back('<');
        out += c->tag();
        for (const HtmlAttribute& a : c->attributes()) {
          out.push_back(' ');
          out += a.name;
          out += "=\"";
          AppendEscaped(out, a.value, true);
          out.push_back('"');
        }
        out.push_back('>');
        if (!IsVoidElement(c->tag())) {
          if (depth < kMaxTreeDepth) Serialize(out, c, depth + 1);
          out += "</";
          out += c->tag();
          out.push_back('>');
        }
        break;
      case NodeType::Document:
        break;
    }
  }
}

}  // namespace

// The precondition is that `node` lies within `scope`; otherwise the climb in NextSkippingChildren
// continues past it toward the top of the tree.
Node* NextInPreOrder(const Node* node, const Node* scope) {
  if (node->firstChild()) return node->firstChild();
  return NextSkippingChildren(node, scope);
}

// Climbs until some ancestor has a next sibling, and stops with null on reaching `scope`. A node
// equal to `scope` returns null at once, so the walk never leaves the scope's subtree.
Node* NextSkippingChildren(const Node* node, const Node* scope) {
  while (node && node != scope) {
    if (node->nextSibling()) return node->nextSibling();
    node = node->parent();
  }
  return nullptr;
}

bool IsVoidElement(std::string_view tag) {
  static constexpr std::string_view kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                               "keygen", "link", "meta", "param", "source", "track", "wbr"};
  // Comparison is exact and case-sensitive; element tags are stored lower-cased by CreateElement.
  return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

void Node::SetData(std::string data) {
  data_ = std::move(data);
  // The change is noted even when the new text equals the old.
  owner_->NoteChange();
}

const std::string* Node::FindAttribute(std::string_view name) const {
  for (const HtmlAttribute& a : attributes_) {
    // Returns the first attribute with that name. The pointer targets an element of attributes_,
    // so it is invalidated by any later insertion or removal.
    if (a.name == name) return &a.value;
  }
  return nullptr;
}

std::string Node::GetAttribute(std::string_view name) const {
  const std::string* v = FindAttribute(name);
  return v ? *v : std::string();
}

// An existing attribute keeps its position and gets the new value; a new one is appended, so the
// order in which attributes are serialized is stable.
void Node::SetAttribute(std::string_view name, std::string value) {
  bool found = false;
  for (HtmlAttribute& a : attributes_) {
    if (a.name == name) {
      a.value = std::move(value);
      found = true;
      break;
    }
  }
  if (!found) attributes_.push_back({std::string(name), std::move(value)});
  // Refreshes the cached class list or id before observers run in NoteChange.
  UpdateCaches(name);
  owner_->NoteChange();
}

void Node::RemoveAttribute(std::string_view name) {
  auto it = std::find_if(attributes_.begin(), attributes_.end(), [&](const HtmlAttribute& a) { return a.name == name; });
  // Removing an attribute that is absent neither changes caches nor notes a change.
  if (it == attributes_.end()) return;
  attributes_.erase(it);
  UpdateCaches(name);
  owner_->NoteChange();
}

// Re-reads the attribute after the change; after a removal GetAttribute yields "", so classes_
// becomes empty and idAttribute_ becomes "".
void Node::UpdateCaches(std::string_view name) {
  if (name == "class") classes_ = SplitClasses(GetAttribute("class"));
  if (name == "id") idAttribute_ = GetAttribute("id");
}

// Linear and case-sensitive over the split class list.
bool Node::HasClass(std::string_view name) const {
  for (const std::string& c : classes_) {
    if (c == name) return true;
  }
  return false;
}

Node* Node::ParentElement() const {
  return parent_ && parent_->IsElement() ? parent_ : nullptr;
}

Node* Node::FirstElementChild() const {
  for (Node* c = first_; c; c = c->next_) {
    if (c->IsElement()) return c;
  }
  return nullptr;
}

Node* Node::NextElementSibling() const {
  for (Node* c = next_; c; c = c->next_) {
    if (c->IsElement()) return c;
  }
  return nullptr;
}

Node* Node::PreviousElementSibling() const {
  for (Node* c = prev_; c; c = c->prev_) {
    if (c->IsElement()) return c;
  }
  return nullptr;
}

std::vector<Node*> Node::ElementChildren() const {
  std::vector<Node*> out;
  for (Node* c = first_; c; c = c->next_) {
    if (c->IsElement()) out.push_back(c);
  }
  return out;
}

// Strict: a node is not its own ancestor, and null gives false.
bool Node::IsAncestorOf(const Node* other) const {
  for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_) {
    if (p == this) return true;
  }
  return false;
}

bool Node::IsConnected() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // A detached subtree's top is not the document root, so nodes in it are reported unconnected.
  return n == owner_->root();
}

int Node::Depth() const {
  int d = 0;
  for (const Node* p = parent_; p; p = p->parent_) ++d;
  return d;
}

// A leaf has height 0. For this → A → B: descending to A and then B gives depths 1 and 2; B has no
// child or sibling, so the climb goes back to this and the loop breaks with best = 2.
int Node::SubtreeHeight() const {
  // Iterative: the height of a subtree is the greatest depth below it.
  int best = 0;
  int depth = 0;
  const Node* n = this;
  while (true) {
    if (n->first_) {
      n = n->first_;
      ++depth;
      best = std::max(best, depth);
      continue;
    }
    while (n != this && !n->next_) {
      n = n->parent_;
      --depth;
    }
    if (n == this) break;
    n = n->next_;
  }
  return best;
}

// Unlinks only this node from its parent and siblings and fixes the parent's first_ or last_. Its
// own children stay attached under it.
void Node::Detach() {
  if (!parent_) return;
  if (prev_) prev_->next_ = next_;
  else parent_->first_ = next_;
  if (next_) next_->prev_ = prev_;
  else parent_->last_ = prev_;
  parent_ = prev_ = next_ = nullptr;
}

bool Node::InsertBefore(Node* child, Node* reference) {
  // child == this is tested separately because IsAncestorOf is strict; the next test stops a node
  // being put inside its own subtree.
  if (!child || child == this || child->owner_ != owner_ || child->type_ == NodeType::Document) return false;
  if (child->IsAncestorOf(this)) return false;
  if (reference && reference->parent_ != this) return false;
  if (type_ == NodeType::Text || type_ == NodeType::Comment) return false;
  // The moved subtree's deepest node must stay within the limit. Example: this at depth 10 and a
  // child of height 3 gives 10 + 1 + 3 = 14.
  if (Depth() + 1 + child->SubtreeHeight() > kMaxTreeDepth) return false;
  // Inserting a node before itself means keeping its place, so the target becomes its next
  // sibling, which survives the detach.
  if (reference == child) reference = child->next_;
  // Detach comes first because the child may already sit in this very list; reference->prev_ is
  // read only afterwards, so it reflects the list without the child.
  child->Detach();
  child->parent_ = this;
  if (reference) {
    child->next_ = reference;
    child->prev_ = reference->prev_;
    if (reference->prev_) reference->prev_->next_ = child;
    else first_ = child;
    reference->prev_ = child;
  } else {
    child->prev_ = last_;
    if (last_) last_->next_ = child;
    else first_ = child;
    last_ = child;
  }
  owner_->NoteChange();
  return true;
}

bool Node::AppendChild(Node* child) { return InsertBefore(child, nullptr); }

// The removed node is only unlinked, not freed, so it stays reachable by id and can be inserted
// again.
bool Node::RemoveChild(Node* child) {
  if (!child || child->parent_ != this) return false;
  child->Detach();
  owner_->NoteChange();
  return true;
}

// Each detached child goes to Release, which frees its subtree unless a script holds a node in it.
// One change is noted at the end, even when there were no children.
void Node::RemoveAllChildren() {
  while (first_) {
    Node* c = first_;
    c->Detach();
    owner_->Release(c);
  }
  owner_->NoteChange();
}

std::string Node::TextContent() const {
  // Comment text is returned for a comment node itself but is skipped when gathering an element's
  // text.
  if (type_ == NodeType::Text || type_ == NodeType::Comment) return data_;
  std::string out;
  for (const Node* n = first_; n; n = NextInPreOrder(n, this)) {
    if (n->type_ == NodeType::Text) out += n->data_;
  }
  return out;
}

// The document node is created first, so it always has id 0.
Document::Document() { root_ = NewNode(NodeType::Document); }

Node* Document::NewNode(NodeType type) {
  // The id is the slot index. Release only resets slots and never erases them, so ids are never
  // reused.
  auto id = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back(std::make_unique<Node>(this, type, id));
  ++liveNodes_;
  return nodes_.back().get();
}

// New nodes start detached and creating them notes no change; a change is noted only when they are
// inserted.
Node* Document::CreateElement(std::string_view tag) {
  Node* n = NewNode(NodeType::Element);
  n->tag_ = AsciiLowerCopy(tag);
  return n;
}

Node* Document::CreateText(std::string data) {
  Node* n = NewNode(NodeType::Text);
  n->data_ = std::move(data);
  return n;
}

Node* Document::CreateComment(std::string data) {
  Node* n = NewNode(NodeType::Comment);
  n->data_ = std::move(data);
  return n;
}

Node* Document::NodeById(uint32_t id) const {
  // Gives null both for ids never issued and for slots that Release has emptied.
  return id < nodes_.size() ? nodes_[id].get() : nullptr;
}

Node* Document::documentElement() const {
  for (Node* c = root_->firstChild(); c; c = c->nextSibling()) {
    if (c->IsElement()) return c;
  }
  return nullptr;
}

// Only direct children of the document element are searched, for head and for body.
Node* Document::head() const {
  Node* html = documentElement();
  if (!html) return nullptr;
  for (Node* c = html->firstChild(); c; c = c->nextSibling()) {
    if (c->Is("head")) return c;
  }
  return nullptr;
}

Node* Document::body() const {
  Node* html = documentElement();
  if (!html) return nullptr;
  for (Node* c = html->firstChild(); c; c = c->nextSibling()) {
    if (c->Is("body") || c->Is("frameset")) return c;
  }
  return nullptr;
}

Node* Document::ElementById(std::string_view id) const {
  // The empty id is refused; without this check, every element lacking an id would match its empty
  // cached id.
  if (id.empty()) return nullptr;
  for (Node* n = root_->firstChild(); n; n = NextInPreOrder(n, root_)) {
    if (n->IsElement() && n->idAttribute() == id) return n;
  }
  return nullptr;
}

std::vector<Node*> Document::ElementsByTagName(const Node* scope, std::string_view tag) const {
  std::vector<Node*> out;
  std::string lower = AsciiLowerCopy(tag);
  // "*" matches every element; `scope` itself is never included.
  bool all = lower == "*";
  for (Node* n = scope->firstChild(); n; n = NextInPreOrder(n, scope)) {
    if (n->IsElement() && (all || n->tag() == lower)) out.push_back(n);
  }
  return out;
}

std::vector<Node*> Document::ElementsByClassName(const Node* scope, std::string_view names) const {
  std::vector<Node*> out;
  std::vector<std::string> wanted = SplitClasses(names);
  // Whitespace-only `names` matches nothing; otherwise an element must carry every listed class.
  if (wanted.empty()) return out;
  for (Node* n = scope->firstChild(); n; n = NextInPreOrder(n, scope)) {
    if (!n->IsElement()) continue;
    bool all = true;
    for (const std::string& w : wanted) {
      if (!n->HasClass(w)) {
        all = false;
        break;
      }
    }
    if (all) out.push_back(n);
  }
  return out;
}

std::string Document::Title() const {
  for (Node* n = root_->firstChild(); n; n = NextInPreOrder(n, root_)) {
    // The first title in document order anywhere in the tree is used, not only one inside head.
    if (n->Is("title")) return CollapseWhitespace(n->TextContent());
  }
  return {};
}

void Document::SetTitle(std::string_view title) {
  Node* titleElement = nullptr;
  for (Node* n = root_->firstChild(); n; n = NextInPreOrder(n, root_)) {
    if (n->Is("title")) {
      titleElement = n;
      break;
    }
  }
  if (!titleElement) {
    Node* h = head();
    // With no title and no head, nothing is created and the title stays unchanged.
    if (!h) return;
    titleElement = CreateElement("title");
    h->AppendChild(titleElement);
  }
  // The title's children are replaced by a single text node, even when `title` is empty.
  titleElement->RemoveAllChildren();
  titleElement->AppendChild(CreateText(std::string(title)));
}

void Document::Release(Node* node) {
  // Only detached, non-document nodes are released.
  if (!node || node->parent_ || node->type_ == NodeType::Document) return;
  // Collect first: freeing while walking would lose the links.
  std::vector<Node*> subtree;
  for (Node* n = node; n; n = NextInPreOrder(n, node)) subtree.push_back(n);
  bool anyHeld = false;
  for (Node* n : subtree) anyHeld = anyHeld || n->scriptHeld;
  // One held node keeps the whole collected subtree alive, so none of its nodes is freed.
  if (anyHeld) return;  // a script may put it back; it lives with the document
  for (Node* n : subtree) {
    // Frees a node only if its slot still holds that same node. After the reset, NodeById returns
    // null for these ids, and any remaining pointer to the freed nodes must not be used.
    if (n->id_ < nodes_.size() && nodes_[n->id_].get() == n) {
      nodes_[n->id_].reset();
      --liveNodes_;
    }
  }
}

void Document::NoteChange() {
  ++version_;
  // onChange runs synchronously inside every mutation and may be empty.
  if (onChange) onChange();
}

void ForEachDescendant(const Node* scope, const std::function<bool(Node*)>& fn) {
  for (Node* n = scope->firstChild(); n; n = NextInPreOrder(n, scope)) {
    if (!fn(n)) return;
  }
}

std::string SerializeChildren(const Node* node) {
  std::string out;
  // Starting from the node's real depth makes the serializer's cut fall at the same absolute depth
  // as the tree limit.
  Serialize(out, node, node->Depth());
  return out;
}

}  // namespace wke
