# Scintilla (the Win32 control, linked statically: the program calls
# Scintilla_RegisterClasses itself) and Lexilla with every lexer, so that
# CreateLexer knows all names Lexilla documents.
set(TP_SCINTILLA_DIR "${TP_SRC}/scite/scintilla")

# Our patches of Scintilla (patches/scintilla-*.patch) are applied in name
# order to a copy of its source in the build tree: the fetched source stays
# as it came. The copy is made again whenever the set of patches changes.
file(GLOB tp_scintilla_patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/patches/scintilla-*.patch")
list(SORT tp_scintilla_patches)
if(tp_scintilla_patches)
  set(tp_patched "${CMAKE_CURRENT_BINARY_DIR}/scintilla-patched")
  set(tp_patch_list "")
  foreach(tp_patch ${tp_scintilla_patches})
    file(SHA256 "${tp_patch}" tp_patch_hash)
    string(APPEND tp_patch_list "${tp_patch_hash} ${tp_patch}\n")
  endforeach()
  set(tp_applied "")
  if(EXISTS "${tp_patched}/.corvala-patches")
    file(READ "${tp_patched}/.corvala-patches" tp_applied)
  endif()
  if(NOT tp_applied STREQUAL tp_patch_list)
    file(REMOVE_RECURSE "${tp_patched}")
    file(COPY "${TP_SCINTILLA_DIR}/" DESTINATION "${tp_patched}")
    foreach(tp_patch ${tp_scintilla_patches})
      execute_process(COMMAND patch -p1 --batch --forward --quiet -i "${tp_patch}"
        WORKING_DIRECTORY "${tp_patched}" RESULT_VARIABLE tp_patch_result)
      if(NOT tp_patch_result EQUAL 0)
        file(REMOVE_RECURSE "${tp_patched}")
        message(FATAL_ERROR "Patch ${tp_patch} does not apply to ${TP_SCINTILLA_DIR}")
      endif()
    endforeach()
    file(WRITE "${tp_patched}/.corvala-patches" "${tp_patch_list}")
  endif()
  set(TP_SCINTILLA_DIR "${tp_patched}")
endif()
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
