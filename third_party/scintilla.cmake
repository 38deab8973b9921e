# Scintilla (the Win32 control, linked statically: the program calls
# Scintilla_RegisterClasses itself) and Lexilla with every lexer, so that
# CreateLexer knows all names Lexilla documents.
set(TP_SCINTILLA_DIR "${TP_SRC}/scite/scintilla")
set(TP_LEXILLA_DIR "${TP_SRC}/scite/lexilla")

file(GLOB tp_scintilla_core "${TP_SCINTILLA_DIR}/src/*.cxx")
# ScintillaDLL.cxx is the DllMain of the DLL build and stays out.
tp_foreign_library(tp_scintilla ${tp_scintilla_core}
  "${TP_SCINTILLA_DIR}/win32/PlatWin.cxx"
  "${TP_SCINTILLA_DIR}/win32/ScintillaWin.cxx"
  "${TP_SCINTILLA_DIR}/win32/HanjaDic.cxx")
# Upstream builds with C++17; C++20 changes u8 literals and comparisons.
set_target_properties(tp_scintilla PROPERTIES CXX_STANDARD 17)
target_include_directories(tp_scintilla SYSTEM PUBLIC "${TP_SCINTILLA_DIR}/include")
target_include_directories(tp_scintilla PRIVATE "${TP_SCINTILLA_DIR}/src" "${TP_SCINTILLA_DIR}/win32")
target_link_libraries(tp_scintilla PUBLIC
  imm32 msimg32 ole32 oleaut32 uuid comctl32 gdi32 user32)

file(GLOB tp_lexilla_lexlib "${TP_LEXILLA_DIR}/lexlib/*.cxx")
file(GLOB tp_lexilla_lexers "${TP_LEXILLA_DIR}/lexers/*.cxx")
tp_foreign_library(tp_lexilla "${TP_LEXILLA_DIR}/src/Lexilla.cxx"
  ${tp_lexilla_lexlib} ${tp_lexilla_lexers})
set_target_properties(tp_lexilla PROPERTIES CXX_STANDARD 17)
# Lexilla.h needs ILexer.h from Scintilla's include folder first.
target_include_directories(tp_lexilla SYSTEM PUBLIC
  "${TP_LEXILLA_DIR}/include" "${TP_SCINTILLA_DIR}/include")
target_include_directories(tp_lexilla PRIVATE "${TP_LEXILLA_DIR}/lexlib")
