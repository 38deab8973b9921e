# libpng 1.6 in plain C: the prebuilt configuration, no SIMD of any kind.
set(TP_PNG_DIR "${TP_SRC}/libpng")
set(tp_png_sources)
foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran
             pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil)
  list(APPEND tp_png_sources "${TP_PNG_DIR}/${name}.c")
endforeach()
tp_foreign_library(tp_png ${tp_png_sources})
tp_public_headers(tp_png "${TP_PNG_DIR}" png.h pngconf.h)
configure_file("${TP_PNG_DIR}/scripts/pnglibconf.h.prebuilt"
  "${CMAKE_CURRENT_BINARY_DIR}/include/tp_png/pnglibconf.h" COPYONLY)
target_compile_definitions(tp_png PRIVATE
  PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0 PNG_MIPS_MSA_OPT=0 PNG_POWERPC_VSX_OPT=0)
target_link_libraries(tp_png PUBLIC tp_zlib)
