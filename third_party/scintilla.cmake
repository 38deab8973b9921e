# Scintilla (the Win32 control, linked statically: the program calls
# Scintilla_RegisterClasses itself) and Lexilla with every lexer, so that
# CreateLexer knows all names Lexilla documents.
set(TP_SCINTILLA_DIR "${TP_SRC}/scite/scintilla")

# Our changes to Scintilla and Lexilla are patch files
# (third_party/patches/scintilla-*.patch and lexilla-*.patch, paths relative
# to the scintilla or lexilla folder), applied in name order to a copy inside
# the build tree: the fetched sources stay as fetched. The copy is made again
# whenever the set of patches or one of them changes.
function(tp_patched_copy name source_dir parts out_dir_var)
  file(GLOB patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/patches/${name}-*.patch")
  list(SORT patches)
  # An edited patch configures the build again, and so makes the copy anew.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})
  if(NOT patches)
    set(${out_dir_var} "${source_dir}" PARENT_SCOPE)
    return()
  endif()
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/${name}-patched")
  set(stamp "")
  foreach(patch_file ${patches})
    file(SHA256 "${patch_file}" patch_hash)
    string(APPEND stamp "${patch_file} ${patch_hash}\n")
  endforeach()
  set(old_stamp "")
  if(EXISTS "${copy}/.corvala-patches")
    file(READ "${copy}/.corvala-patches" old_stamp)
  endif()
  if(NOT old_stamp STREQUAL stamp)
    file(REMOVE_RECURSE "${copy}")
    foreach(part ${parts})
      file(COPY "${source_dir}/${part}" DESTINATION "${copy}")
    endforeach()
    foreach(patch_file ${patches})
      execute_process(COMMAND patch -p1 --batch --forward -d "${copy}" -i "${patch_file}"
        RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
      if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR "${name} patch ${patch_file} does not apply:\n${patch_output}")
      endif()
    endforeach()
    file(WRITE "${copy}/.corvala-patches" "${stamp}")
  endif()
  set(${out_dir_var} "${copy}" PARENT_SCOPE)
endfunction()

tp_patched_copy(scintilla "${TP_SCINTILLA_DIR}" "include;src;win32" TP_SCINTILLA_DIR)

tp_patched_copy(lexilla "${TP_SRC}/scite/lexilla" "include;lexlib;lexers;src" TP_LEXILLA_DIR)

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
