/*
 * Generates large JSON texts member by member until a byte size is reached, counting members and
 * nodes on the way. It also builds GBK Chinese phrases and masks GBK bytes as ASCII letters. Both
 * generators use LargeJsonMemberName and the same CR LF line layout.
 */
#include "tests/harness/large_json.h"

#include <cstdio>

namespace corvala::harness {

std::string LargeJsonMemberName(int i) {
  char name[16];
  // Zero-padded to seven digits, so 42 gives "m0000042"; numbers from 10000000 on simply get
  // longer.
  std::snprintf(name, sizeof(name), "m%07d", i);
  return name;
}

LargeJson MakeLargeJson(size_t bytes, bool wrapped) {
  LargeJson doc;
  doc.text = wrapped ? "{\"data\": [\r\n" : "{\r\n";
  doc.text.reserve(bytes + 256);
  // The size is checked before each member, so the text ends at least `bytes` long, plus up to one
  // member and the closing.
  while (doc.text.size() < bytes) {
    const int i = ++doc.members;
    if (i > 1) doc.text += ",\r\n";
    const std::string n = std::to_string(i);
    if (!wrapped) {
      doc.text += '"';
      doc.text += LargeJsonMemberName(i);
      doc.text += "\": ";
    }
    doc.text += "{\"id\": " + n + ", \"name\": \"member " + n + "\", \"active\": " +
                (i % 2 ? "true" : "false") + ", \"tags\": [" + n + ", 2, 3], \"score\": " + n +
                ".5}";
  }
  doc.text += wrapped ? "\r\n]}" : "\r\n}";
  // The root, per member its object, five fields and three elements; the
  // wrapped form adds the array.
  doc.nodes = 1 + 9 * doc.members + (wrapped ? 1 : 0);
  return doc;
}

namespace {

// Common characters of place names, news and product texts.
const std::string kChineseCharacters =
    "北京市海淀区中关村大街上海浦东新区广州天河深圳南山杭州西湖成都武侯南京鼓楼武汉洪山"
    "有限公司科技网络信息服务订单状态已支付待发货退款完成失败用户会员名称地址电话邮箱备注"
    "商品价格数量库存分类品牌颜色尺寸重量描述评论点赞收藏分享关注粉丝消息通知系统设置管理"
    "我们的产品质量很好欢迎选购新年快乐身体健康工作顺利学习进步天气晴朗多云小雨大风温度"
    "时间日期年月日星期开始结束今天明天昨天上午下午晚上春夏秋冬东南西北前后左右高低长短，。、；";

}  // namespace

std::string ChinesePhrase(int i, size_t characters) {
  const size_t pool = kChineseCharacters.size() / 2;
  std::string phrase;
  // The pool counts two string bytes per character, so offset times 2 always picks whole
  // characters. The i * 7 term shifts the start per member and the k * k term spreads the picks
  // within a phrase; for example, i = 1 and k = 3 pick character (7 + 9) % pool.
  for (size_t k = 0; k < characters; ++k) phrase += kChineseCharacters.substr((i * 7 + k * k) % pool * 2, 2);
  return phrase;
}

LargeJson MakeLargeChineseJson(size_t bytes) {
  LargeJson doc;
  doc.text = "{\r\n";
  doc.text.reserve(bytes + 256);
  while (doc.text.size() < bytes) {
    const int i = ++doc.members;
    if (i > 1) doc.text += ",\r\n";
    const std::string n = std::to_string(i);
    const std::string note = ChinesePhrase(i, 12);
    doc.text += '"';
    doc.text += LargeJsonMemberName(i);
    doc.text += "\": {\"id\": " + n + ", \"name\": \"会员" + n + "号\", \"note\": \"" + note +
                "\", \"active\": " + (i % 2 ? "true" : "false") + ", \"tags\": [" + n + ", 2, 3]}";
  }
  doc.text += "\r\n}";
  // There is no "score" field, but "note" takes its place, so each member is still its object,
  // five fields and three tag elements: nine nodes.
  doc.nodes = 1 + 9 * doc.members;
  return doc;
}

std::string GbkAsLetters(const std::string& text) {
  std::string letters = text;
  for (size_t i = 0; i < letters.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(letters[i]);
    // A byte from 0x81 to 0xFE takes the next byte along, whatever it is; such a byte at the very
    // end stays unchanged.
    if (c >= 0x81 && c <= 0xFE && i + 1 < letters.size()) {
      // Mapping both bytes mod 26 keeps the length and leaves no byte above 0x7F in the pair.
      letters[i] = static_cast<char>('a' + c % 26);
      letters[i + 1] = static_cast<char>('a' + static_cast<unsigned char>(letters[i + 1]) % 26);
      ++i;
    }
  }
  return letters;
}

}  // namespace corvala::harness
