# Scintilla (the Win32 control, linked statically: the program calls
# Scintilla_RegisterClasses itself) and Lexilla with every lexer, so that
# CreateLexer knows all names Lexilla documents.
set(TP_SCINTILLA_DIR "${TP_SRC}/scite/scintilla")

# Our changes to Scintilla are patch files (third_party/patches/scintilla-*.patch,
# paths relative to the scintilla folder), applied in name order to a copy
# inside the build tree: the fetched sources stay as fetched. The copy is
# made again whenever the set of patches or one of them changes.
file(GLOB tp_scintilla_patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/patches/scintilla-*.patch")
list(SORT tp_scintilla_patches)
# An edited patch configures the build again, and so makes the copy anew.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tp_scintilla_patches})
if(tp_scintilla_patches)
  set(tp_scintilla_copy "${CMAKE_CURRENT_BINARY_DIR}/scintilla-patched")
  set(tp_scintilla_stamp "")
  foreach(patch_file ${tp_scintilla_patches})
    file(SHA256 "${patch_file}" patch_hash)
    string(APPEND tp_scintilla_stamp "${patch_file} ${patch_hash}\n")
  endforeach()
  set(tp_scintilla_old_stamp "")
  if(EXISTS "${tp_scintilla_copy}/.corvala-patches")
    file(READ "${tp_scintilla_copy}/.corvala-patches" tp_scintilla_old_stamp)
  endif()
  if(NOT tp_scintilla_old_stamp STREQUAL tp_scintilla_stamp)
    file(REMOVE_RECURSE "${tp_scintilla_copy}")
    foreach(part include src win32)
      file(COPY "${TP_SCINTILLA_DIR}/${part}" DESTINATION "${tp_scintilla_copy}")
    endforeach()
    foreach(patch_file ${tp_scintilla_patches})
      execute_process(COMMAND patch -p1 --batch --forward -d "${tp_scintilla_copy}" -i "${patch_file}"
        RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
      if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR "Scintilla patch ${patch_file} does not apply:\n${patch_output}")
      endif()
    endforeach()
    file(WRITE "${tp_scintilla_copy}/.corvala-patches" "${tp_scintilla_stamp}")
  endif()
  set(TP_SCINTILLA_DIR "${tp_scintilla_copy}")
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
