# zlib and the unzip half of its contrib/minizip.
set(TP_ZLIB_DIR "${TP_SRC}/zlib")
set(tp_zlib_sources)
foreach(name adler32 compress crc32 deflate gzclose gzlib gzread gzwrite
             infback inffast inflate inftrees trees uncompr zutil)
  list(APPEND tp_zlib_sources "${TP_ZLIB_DIR}/${name}.c")
endforeach()
tp_foreign_library(tp_zlib ${tp_zlib_sources})
tp_public_headers(tp_zlib "${TP_ZLIB_DIR}" zlib.h zconf.h)

set(TP_MINIZIP_DIR "${TP_ZLIB_DIR}/contrib/minizip")
tp_foreign_library(tp_minizip
  "${TP_MINIZIP_DIR}/unzip.c"
  "${TP_MINIZIP_DIR}/ioapi.c"
  "${TP_MINIZIP_DIR}/iowin32.c")
tp_public_headers(tp_minizip "${TP_MINIZIP_DIR}" unzip.h ioapi.h iowin32.h)
target_link_libraries(tp_minizip PUBLIC tp_zlib)
