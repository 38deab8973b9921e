# corvala_embed_code_templates(<out-var>)
# Embeds Pallomir's four code templates and appends the generated sources to
# <out-var>. The program and the native fuzz build both call this, so the two
# always carry the same templates.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/EmbedFile.cmake")
function(corvala_embed_code_templates out_var)
  set(sources ${${out_var}})
  foreach(name module_batch module_single library_batch library_single)
    corvala_embed_file(sources "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/code_templates/${name}.txt"
                       corvala_code_template_${name})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
