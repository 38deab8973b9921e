# libjpeg-turbo's libjpeg API (version 6.2 with the memory source and
# destination), 8-bit samples, arithmetic coding, no SIMD.
set(TP_JPEG_DIR "${TP_SRC}/libjpeg-turbo")

include(${CMAKE_CURRENT_LIST_DIR}/jpeg_library.cmake)
# The Windows template: boolean is unsigned char as in rpcndr.h, so the
# library and callers that include windows.h agree on the structs.
tp_jpeg_configure("${TP_JPEG_DIR}/win/jconfig.h.in" "${CMAKE_CURRENT_BINARY_DIR}/include/tp_jpeg"
  "${CMAKE_CURRENT_BINARY_DIR}/jpeg-private")

tp_foreign_library(tp_jpeg ${tp_jpeg_sources})
tp_public_headers(tp_jpeg "${TP_JPEG_DIR}" jpeglib.h jmorecfg.h jerror.h)
target_include_directories(tp_jpeg PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/jpeg-private")
