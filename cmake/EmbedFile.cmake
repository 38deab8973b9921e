# corvala_embed_file(<out-var> <input file> <symbol> [DEPENDS target])
# Generates a .cpp defining `extern const unsigned char <symbol>[]` and
# `extern const unsigned long long <symbol>_size` from the file's bytes, and
# appends it to <out-var> (a list of sources to compile into a program).
function(corvala_embed_file out_var input symbol)
  cmake_parse_arguments(E "" "" "DEPENDS" ${ARGN})
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedFileScript.cmake"
    DEPENDS "${input}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedFileScript.cmake" ${E_DEPENDS}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  set(${out_var} ${${out_var}} "${output}" PARENT_SCOPE)
endfunction()
