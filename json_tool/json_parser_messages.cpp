/*
 * Builds the parser's error text for an error code: a fixed Chinese sentence, plus the detail
 * text, byte or handler name where the code uses one, then CR LF and a line naming the handler
 * that raised it. Codes the switch does not know give an empty Text. It also turns the document's
 * line and column of an error into the position note shown with it.
 */
#include "json_tool/json_parser_messages.h"

#include <string>

namespace corvala {

namespace {
// Separates the sentence from the handler line in every message.
constexpr std::string_view kCrLf = "\r\n";
// Appended right after the faulty escape in codes 23 and 72, so the message lists the escapes that
// are accepted.
constexpr std::string_view kEscapesAllowed =
    "，只允许 \\\" \\\\ \\/ \\b \\f \\n \\r \\t 以及 \\u 加四位十六进制数字";

// "0x" and two upper-case hex digits.
Text ByteCode(char b) {
  // Indexed by nibble: the high four bits first, then the low four bits. For example, byte 27
  // gives 27>>4 = 1 and 27&15 = 11, so the result is "0x1B".
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Without the cast, a byte from 0x80 up in a signed char would shift as a negative value and
  // index before kDigits.
  const auto u = static_cast<unsigned char>(b);
  return Text("0x") + kDigits[u >> 4] + kDigits[u & 15];
}
}  // namespace

Text JsonParserMessage(int32_t code, std::string_view detail, char found, char expected,
                       std::string_view handler) {
  Text m;
  // Codes share a tens digit with the handler named in their last line, for example 21 to 23 for
  // member names and 71 to 73 for text values.
  switch (code) {
    case 1:
      m = "JSON代码已经完毕，所有对象括号已匹配完毕，若要重新解析请先初始化。";
      m += kCrLf;
      m += "调用方法:加入json字节集()";
      break;
    case 2:
      m = "JSON代码起始文本应该以大括号“{”或者方括号“[”开头";
      m += kCrLf;
      m += "调用方法:加入json字节集()";
      break;
    case 11:
      m = "对象间的成员需要以逗号“,”隔开。";
      m += kCrLf;
      m += "调用方法:大括号()";
      break;
    case 12:
      m = "对象结束符无法匹配，不应该为：],而应该为：}";
      m += kCrLf;
      m += "调用方法:大括号()";
      break;
    case 13:
      m = "对象“{ }”内定义了成员但该成员没有给定名称,或者是多给了逗号“,”";
      m += kCrLf;
      m += "调用方法:大括号()";
      break;
    case 14:
      m = "对象大括号内“{ }”后面仅仅可以出现空字符或者引号“\"”";
      m += kCrLf;
      m += "调用方法:大括号()";
      break;
    case 15:
      m = "对象结束时发现多给了逗号：“,”，或者是成员未命名与赋值。";
      m += kCrLf;
      m += "调用方法:大括号()";
      break;
    case 21:
      m = "成员名中不允许出现换行、回车、制表符(请用 \\r \\n \\t 代替)";
      m += kCrLf;
      m += "调用方法:对象名_获取()";
      break;
    case 22:
      m = "成员名中不允许出现控制字符(编码小于0x20)，错误字符编码：";
      m += ByteCode(found);
      m += kCrLf;
      m += "调用方法:对象名_获取()";
      break;
    case 23:
      m = "成员名中的转义符无效：";
      m += detail;
      m += kEscapesAllowed;
      m += kCrLf;
      m += "调用方法:对象名_获取()";
      break;
    case 31:
      m = "成员值前缺少冒号“:”，成员名后只允许出现冒号。";
      m += kCrLf;
      m += "调用方法:对象值_等待冒号()";
      break;
    case 41:
      m = "数组结束符无法匹配，不应该为：},而应该为：]";
      m += kCrLf;
      m += "调用方法:方括号()";
      break;
    case 42:
      m = "数组成员间缺少逗号分隔";
      m += kCrLf;
      m += "调用方法:方括号()";
      break;
    case 43:
      m = "获取对象值时发现成员结束符“, ”，不允许成员值全空(空类型请赋予“null”)";
      m += kCrLf;
      m += "调用方法:方括号()";
      break;
    case 44:
      m = "数组结束时发现多给了逗号：“,”，或者是成员未赋值，注意：不允许成员值全空(空类型请赋予“null”)。";
      m += kCrLf;
      m += "调用方法:方括号()";
      break;
    case 51:
      m = "获取对象值时发现成员结束符“";
      m += detail;
      m += "”，不允许成员值全空(空类型请赋予“null”)";
      m += kCrLf;
      m += "调用方法:对象值_准备获取()";
      break;
    case 61:
      m = "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，错误值：";
      m += detail;
      m += kCrLf;
      m += "调用方法:对象值_获取其他()";
      break;
    case 62:
      m = detail;
      m += "结束符无法匹配，不应该为：";
      // Here found is the closer byte itself, appended raw and not as a hex code, and expected is
      // the closer the container needed.
      m += found;
      m += ",而应该为：";
      m += expected;
      m += kCrLf;
      m += "调用方法:对象值_获取其他()";
      break;
    case 63:
      m = "成员值中间不允许出现空格或制表符，空白将成员值分开，空白前的值：";
      m += detail;
      m += kCrLf;
      m += "调用方法:对象值_获取其他()";
      break;
    case 71:
      m = "文本中不允许包含回车、换行、制表符，应分别用\\r \\n \\t 代替";
      m += kCrLf;
      m += "调用方法:对象值_获取文本()";
      break;
    case 72:
      m = "文本中的转义符无效：";
      m += detail;
      m += kEscapesAllowed;
      m += kCrLf;
      m += "调用方法:对象值_获取文本()";
      break;
    case 73:
      m = "文本中不允许包含控制字符(编码小于0x20)，应使用转义符代替，错误字符编码：";
      m += ByteCode(found);
      m += kCrLf;
      m += "调用方法:对象值_获取文本()";
      break;
    case 81:
      m = "JSON顶级节点命名模式下,对象匹配结束后不应该出现字符:“}”";
      m += kCrLf;
      m += "调用方法:取当前节点索引()";
      break;
    case 82:
      m = "严重错误！因为“集_节点索引组[]”数组所记录的的结束符对应的节点超出了类中节点的最大值。";
      m += kCrLf;
      m += "可能原因：调用了“取全部节点_交换变量()”方法或其他交互变量的方法后没有再次调用该方法进行还原交换的变量所致。 ";
      m += kCrLf;
      m += "调用方法:";
      // An empty handler falls back to the node index check, the default named in the header.
      m += handler.empty() ? std::string_view("取当前节点索引") : handler;
      m += "()";
      break;
    case 91:
      m = "JSON代码不完整，";
      m += detail;
      m += kCrLf;
      m += "调用方法:CloseOpenStructures()";
      break;
    default:
      break;
  }
  return m;
}

Text JsonErrorPlaceText(int32_t line, int32_t column) {
  // The document counts the line feeds up to and including the error byte;
  // the editor's line of a byte is one more than the line feeds before it.
  // A column of 0 is only reached on a line feed (a CR right after one is a
  // blank wherever the parser can stand then), so it keeps its own line.
  const int32_t editorLine = column == 0 ? line : line + 1;
  return "（第 " + std::to_string(editorLine) + " 行，第 " + std::to_string(column) + " 列）";
}

}  // namespace corvala
