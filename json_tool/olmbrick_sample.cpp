#include "json_tool/olmbrick_window.h"

namespace corvala {

// Laid out as the formatter lays a text out. The trailing comma in data is
// there on purpose: a strict parse stops at it, a tolerant one reads on.
const char kOlmbrickSampleText[] =
    "{\r\n"
    "\t\"code\":\t200,\r\n"
    "\t\"code\":\t300,\r\n"
    "\t\"code\":\t400,\r\n"
    "\t\"code\":\t600,\r\n"
    "\t\"msg\":\t\"请求已受理\",\r\n"
    "\t\"msg\":\t\"数据读取完毕\",\r\n"
    "\t\"data\":\t\r\n"
    "\t[\r\n"
    "\t\t{\r\n"
    "\t\t\t\"id\":\t101,\r\n"
    "\t\t\t\"aid\":\t26760,\r\n"
    "\t\t\t\"name\":\t\"青石路三号仓\",\r\n"
    "\t\t\t\"url\":\t\"http://depot.olmbrick.test/item\",\r\n"
    "\t\t\t\"url_app\":\t\"http://depot.olmbrick.test/item\",\r\n"
    "\t\t\t\"iHoldType\":\t0,\r\n"
    "\t\t\t\"szHoldName\":\t\"临时存放\",\r\n"
    "\t\t\t\"endtime\":\t\"2031-04-18 17:30:00\",\r\n"
    "\t\t\t\"update_time\":\t\"2031-03-02 09:12:45\",\r\n"
    "\t\t\t\"add_time\":\t1539050401,\r\n"
    "\t\t\t\"publish\":\t1,\r\n"
    "\t\t\t\"operator\":\t\"keeper\",\r\n"
    "\t\t\t\"position\":\t0\r\n"
    "\t\t},\r\n"
    "\t\t\r\n"
    "\t\t\r\n"
    "\t]\r\n"
    "}";

}  // namespace corvala
