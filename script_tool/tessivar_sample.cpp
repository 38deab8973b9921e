#include "script_tool/tessivar_window.h"

namespace corvala {

// An object with three members and a method, and two callers of it: the
// blank in "pickall ()" and the comments after the definitions are there on
// purpose, they show how the function list and the search handle them.
const char kTessivarSampleCode[] =
    "function MyObj(men1,men2,men3)\r\n"
    "{\r\n"
    "this.men1=men1;//属性\r\n"
    "this.men2=men2;//属性\r\n"
    "this.men3=men3;//属性\r\n"
    "this.all=pickall;//方法\r\n"
    "}\r\n"
    "function pickall ()\r\n"
    "{\r\n"
    "return this.men1+String(this.men2)+this.men3;\r\n"
    "}\r\n"
    "function OX(what,time,temp)//返回自定义对象\r\n"
    "{\r\n"
    "var sb=new MyObj(what,time,temp);\r\n"
    "return sb;\r\n"
    "}\r\n"
    "function OXOX(what,time,temp)//调用自定义对象\r\n"
    "{\r\n"
    "var sb=new MyObj(what,time,temp);\r\n"
    "return sb.all();\r\n"
    "}//JS自定义对象掩演示";

}  // namespace corvala
