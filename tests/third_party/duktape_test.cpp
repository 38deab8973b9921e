#include <gtest/gtest.h>
#include <duktape.h>

#include <memory>
#include <string>

namespace {

struct HeapDeleter {
  void operator()(duk_context* ctx) const { duk_destroy_heap(ctx); }
};
using Heap = std::unique_ptr<duk_context, HeapDeleter>;

TEST(DuktapeTest, EvaluatesAnExpression) {
  Heap heap(duk_create_heap_default());
  ASSERT_NE(heap, nullptr);
  ASSERT_EQ(duk_peval_string(heap.get(), "1+2"), 0);
  EXPECT_EQ(duk_get_int(heap.get(), -1), 3);
}

// Script errors unwind out of the engine by longjmp; the protected call
// must turn them into a status and the error text.
TEST(DuktapeTest, ThrownErrorBecomesAStatusWithItsMessage) {
  Heap heap(duk_create_heap_default());
  ASSERT_NE(heap, nullptr);
  EXPECT_NE(duk_peval_string(heap.get(), "function f(){ throw new Error('boom'); } f();"), 0);
  EXPECT_EQ(std::string(duk_safe_to_string(heap.get(), -1)), "Error: boom");
  duk_pop(heap.get());
  EXPECT_NE(duk_peval_string(heap.get(), "1 +* 2"), 0);
  EXPECT_EQ(std::string(duk_safe_to_string(heap.get(), -1)).rfind("SyntaxError", 0), 0u);
  duk_pop(heap.get());
  // The heap stays usable after both failures.
  ASSERT_EQ(duk_peval_string(heap.get(), "JSON.stringify({a:[1,'x']})"), 0);
  EXPECT_EQ(std::string(duk_get_string(heap.get(), -1)), "{\"a\":[1,\"x\"]}");
}

}  // namespace
