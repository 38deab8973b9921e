/*
 * Tests the script transforms that run carried formatter and packer scripts inside a ScriptHost:
 * beautify and minify go through RunFormatterScript, packing and unpacking through PackCode and
 * UnpackCode. Each TransformResult carries ok, text and reason, and the failure tests expect empty
 * text with the engine's own message as reason. Round trips unpack in a second host, so the
 * unpacker cannot lean on state that packing left behind.
 */
#include "script_tool/script_transforms.h"

#include <gtest/gtest.h>

#include "script_tool/carried_scripts.h"

namespace corvala {
namespace {

TEST(ScriptTransforms, BeautifyIndentsByFourKeepingTheBraceOnItsLine) {
  ScriptHost host;
  // The input ends in blank CRLF lines; the expected text uses bare \n line ends and has no
  // trailing newline.
  TransformResult result = RunFormatterScript(host, "function f(a){var b=a+1;if(b){return b;}return 0;}\r\n\r\n", false);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(result.text,
            "function f(a) {\n    var b = a + 1;\n    if (b) {\n        return b;\n    }\n    return 0;\n}");
}

TEST(ScriptTransforms, MinifyGivesJsMinLevelTwo) {
  ScriptHost host;
  TransformResult result = RunFormatterScript(host, "// lead\r\nvar  a = 1 ;  /* c */\r\nfunction f ( x ) {\r\n  return x + a ;\r\n}\r\n", true);
  ASSERT_TRUE(result.ok) << result.reason;
  // The leading line comment leaves only its newline. The spaces and the block comment go, and no
  // line end is kept after the closing brace.
  EXPECT_EQ(result.text, "\nvar a=1;function f(x){return x+a;}");
}

TEST(ScriptTransforms, MinifyOfAnUnterminatedLiteralFailsWithJsMinsOwnMessage) {
  struct Case {
    const char* code;
    const char* reason;
  } cases[] = {
      // JSMin's offending character is the line end that it met first.
      {"var s = \"abc;\n", "Error: unterminated string literal: \n"},
      {"var a = 1; /* open", "Error: Unterminated comment."},
      {"var r = /ab;\n", "Error: unterminated Regular Expression literal"},
  };
  for (const Case& c : cases) {
    ScriptHost host;
    TransformResult result = RunFormatterScript(host, c.code, true);
    EXPECT_FALSE(result.ok) << c.code;
    EXPECT_TRUE(result.text.empty()) << c.code;
    EXPECT_EQ(result.reason, c.reason) << c.code;
  }
  // A clean run after a failed one in the same host is not taken for one.
  ScriptHost host;
  // A host that has just failed must still report a later good run as ok, so failure state cannot
  // carry over between runs.
  ASSERT_FALSE(RunFormatterScript(host, "var s = 'open", true).ok);
  TransformResult clean = RunFormatterScript(host, "var  a = 1 ;", true);
  EXPECT_TRUE(clean.ok) << clean.reason;
}

TEST(ScriptTransforms, CarriedSourcesBeginAsLoaded) {
  // Checks the first bytes of each carried source, so anything placed before the loaded script
  // fails here.
  EXPECT_EQ(PackerSource().compare(0, 5, "a=62;"), 0);
  EXPECT_LT(FormatterSource().find("function ysjs"), FormatterSource().find('\n'));
}

TEST(ScriptTransforms, PackThenUnpackGivesBackTheCodeLineForLine) {
  // The cases cover CRLF line ends, a non-ASCII comment, escaped quotes and backslashes, and words
  // such as eval, p, a, c, k, e and d that also appear in the packed header.
  const char* cases[] = {
      "function MyObj(men1,men2,men3)\r\n{\r\nthis.men1=men1;//属性\r\n}\r\nfunction pickall ()\r\n{\r\nreturn 1;\r\n}",
      "var s = 'it\\'s \\\\ here'; // a comment\nvar t = \"back\\\\slash\";\nfunction evaluate(x){ return x; }\nevaluate(s);",
      "var a0 = 1, b = a0 + 10, c = 'x' + b; // 0 1 a b\n/* words: eval p a c k e d */ var z = a0;",
  };
  for (const char* code : cases) {
    ScriptHost host;
    TransformResult packed = PackCode(host, code);
    ASSERT_TRUE(packed.ok) << packed.reason;
    EXPECT_EQ(packed.text.compare(0, 26, "eval(function(p,a,c,k,e,d)"), 0) << packed.text;
    // Packed output must be a single line, even when the source has CRLF or LF line ends.
    EXPECT_EQ(packed.text.find_first_of("\r\n"), Text::npos) << packed.text;
    ScriptHost other;
    // Leading blanks and a CRLF before the packed text must be accepted by the unpacker.
    TransformResult unpacked = UnpackCode(other, "  \r\n" + packed.text);
    ASSERT_TRUE(unpacked.ok) << unpacked.reason;
    EXPECT_EQ(unpacked.text, code);
  }
}

TEST(ScriptTransforms, PackedCodeStillRuns) {
  ScriptHost host;
  // got becomes a, one backslash, b and a quote, which is 4 characters, so evaluate must read 4
  // when the packed text runs.
  TransformResult packed = PackCode(host, "var got = 'a\\\\b' + \"'\"; // note\nvar evaluate = got.length;");
  ASSERT_TRUE(packed.ok) << packed.reason;
  ScriptHost runner;
  ASSERT_TRUE(runner.ExecuteStatement(packed.text));
  EXPECT_EQ(runner.Eval("got"), "a\\b'");
  EXPECT_EQ(runner.Eval("evaluate"), "4");
}

TEST(ScriptTransforms, FailingPackAndUnpackGiveNoText) {
  ScriptHost host;
  TransformResult noWords = PackCode(host, "+ - ;");
  EXPECT_FALSE(noWords.ok);
  EXPECT_TRUE(noWords.text.empty());
  // A failed pack comes back as the string -1, not as an empty result.
  EXPECT_EQ(PackScript(host, "this is not script", "encode", "x"), "-1");
  TransformResult broken = UnpackCode(host, "eval(function(){ throw 1; }())");
  EXPECT_FALSE(broken.ok);
  EXPECT_TRUE(broken.text.empty());
  TransformResult syntax = UnpackCode(host, "eval(((");
  EXPECT_FALSE(syntax.ok);
}

// The reasons are the engine's words, never the name of the member that the
// tool called on the control.
TEST(ScriptTransforms, FailureReasonsCarryNoCallNames) {
  ScriptHost host;
  const TransformResult failures[] = {
      UnpackCode(host, "eval(function(){ throw 1; }())"),
      UnpackCode(host, "eval((("),
      UnpackCode(host, "undefinedName + 1"),
      PackCode(host, "+ - ;"),
  };
  for (const TransformResult& failure : failures) {
    EXPECT_FALSE(failure.ok);
    EXPECT_FALSE(failure.reason.empty());
    // Each reason is searched for every member name that the tool calls on the host.
    for (const char* member : {"Run:", "Eval:", "ExecuteStatement:"}) {
      EXPECT_EQ(failure.reason.find(member), Text::npos) << failure.reason;
    }
  }
  // An error in the unpacked text says where it is.
  TransformResult placed = UnpackCode(host, "(1,\n2,\n+)");
  ASSERT_FALSE(placed.ok);
  // The syntax error in this input sits on its third line, at the stray + before the closing
  // parenthesis.
  EXPECT_NE(placed.reason.find("（第3行第"), Text::npos) << placed.reason;
}

}  // namespace
}  // namespace corvala
