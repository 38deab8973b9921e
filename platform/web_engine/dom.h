#pragma once
// The document tree. A Document owns all of its nodes; nodes link to their
// parent, children and siblings with plain pointers and carry a small id
// that scripts hold instead of pointers, so that a script keeping a node
// that the page has dropped finds "no node" rather than freed memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web_engine/html_tokenizer.h"

namespace wke {

struct ComputedStyle;
class Document;

enum class NodeType { Document, Element, Text, Comment };

// Trees deeper than this are cut: deeper elements become children of the
// deepest one allowed. It bounds the recursion of style and layout.
constexpr int kMaxTreeDepth = 256;

class Node {
 public:
  Node(Document* owner, NodeType type, uint32_t id) : owner_(owner), type_(type), id_(id) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeType type() const { return type_; }
  bool IsElement() const { return type_ == NodeType::Element; }
  bool IsText() const { return type_ == NodeType::Text; }
  uint32_t id() const { return id_; }
  Document* owner() const { return owner_; }

  // Elements: the tag name in lower case. Text and comments: empty.
  const std::string& tag() const { return tag_; }
  bool Is(std::string_view tag) const { return type_ == NodeType::Element && tag_ == tag; }

  // Text and comment content.
  const std::string& data() const { return data_; }
  void SetData(std::string data);

  const std::vector<HtmlAttribute>& attributes() const { return attributes_; }
  const std::string* FindAttribute(std::string_view name) const;
  std::string GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
  void SetAttribute(std::string_view name, std::string value);
  void RemoveAttribute(std::string_view name);
  const std::vector<std::string>& classes() const { return classes_; }
  bool HasClass(std::string_view name) const;
  const std::string& idAttribute() const { return idAttribute_; }

  Node* parent() const { return parent_; }
  Node* firstChild() const { return first_; }
  Node* lastChild() const { return last_; }
  Node* previousSibling() const { return prev_; }
  Node* nextSibling() const { return next_; }
  Node* ParentElement() const;
  Node* FirstElementChild() const;
  Node* NextElementSibling() const;
  Node* PreviousElementSibling() const;
  std::vector<Node*> ElementChildren() const;
  bool IsAncestorOf(const Node* other) const;
  bool IsConnected() const;  // part of its document's tree
  int Depth() const;         // 0 for the document node

  // Tree changes. They refuse (false) what would make a cycle or a tree
  // deeper than kMaxTreeDepth; a node that has a parent is moved.
  bool AppendChild(Node* child);
  bool InsertBefore(Node* child, Node* reference);
  bool RemoveChild(Node* child);
  // Removes every child; nodes no script holds are freed.
  void RemoveAllChildren();

  // The concatenated text of all text nodes below.
  std::string TextContent() const;

  // State the cascade and the view share.
  bool hovered = false;
  bool active = false;
  bool focused = false;
  bool scriptHeld = false;  // a script wrapper refers to this node
  bool scriptStarted = false;  // a script element that has run (or must not)
  std::shared_ptr<ComputedStyle> style;

 private:
  friend class Document;
  void UpdateCaches(std::string_view name);
  void Detach();
  int SubtreeHeight() const;

  Document* owner_;
  NodeType type_;
  uint32_t id_;
  std::string tag_;
  std::string data_;
  std::vector<HtmlAttribute> attributes_;
  std::vector<std::string> classes_;
  std::string idAttribute_;
  Node* parent_ = nullptr;
  Node* first_ = nullptr;
  Node* last_ = nullptr;
  Node* prev_ = nullptr;
  Node* next_ = nullptr;
};

class Document {
 public:
  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Node* root() const { return root_; }
  Node* documentElement() const;
  Node* head() const;
  Node* body() const;

  Node* CreateElement(std::string_view tag);
  Node* CreateText(std::string data);
  Node* CreateComment(std::string data);
  // The node with that id, or none when it is gone.
  Node* NodeById(uint32_t id) const;
  Node* ElementById(std::string_view id) const;
  std::vector<Node*> ElementsByTagName(const Node* scope, std::string_view tag) const;
  std::vector<Node*> ElementsByClassName(const Node* scope, std::string_view names) const;

  // The text of the first <title>, whitespace collapsed.
  std::string Title() const;
  void SetTitle(std::string_view title);

  // Frees a removed subtree, except nodes a script still holds (those stay
  // until the document goes).
  void Release(Node* node);

  // Counts every change of tree, attributes or text; the view restyles and
  // lays out again when it moves. `onChange` runs after each change.
  uint64_t version() const { return version_; }
  void NoteChange();
  std::function<void()> onChange;

  size_t NodeCount() const { return liveNodes_; }

 private:
  Node* NewNode(NodeType type);
  std::vector<std::unique_ptr<Node>> nodes_;
  Node* root_ = nullptr;
  uint64_t version_ = 0;
  size_t liveNodes_ = 0;
};

// Pre-order walk below `scope`: the node after `node`, or none at the end.
Node* NextInPreOrder(const Node* node, const Node* scope);
Node* NextSkippingChildren(const Node* node, const Node* scope);

// Calls `fn` for each node below `scope` in document order (pre-order),
// `scope` excluded. `fn` returns false to stop.
void ForEachDescendant(const Node* scope, const std::function<bool(Node*)>& fn);

bool IsVoidElement(std::string_view tag);

// Serialises the children of a node as HTML (innerHTML).
std::string SerializeChildren(const Node* node);

}  // namespace wke
