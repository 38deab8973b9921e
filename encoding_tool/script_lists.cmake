# corvala_embed_script_lists(<out-var> <opencc dictionary folder>)
# Embeds the simplified/traditional character lists Vintrell maps with and
# appends the generated sources to <out-var>. The program and the native fuzz
# build both call this, so the two always carry the same lists.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/EmbedFile.cmake")
function(corvala_embed_script_lists out_var dictionary)
  set(sources ${${out_var}})
  corvala_embed_file(sources "${dictionary}/STCharacters.txt" corvala_st_characters)
  corvala_embed_file(sources "${dictionary}/TSCharacters.txt" corvala_ts_characters)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
