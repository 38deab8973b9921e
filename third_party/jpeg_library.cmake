# libjpeg-turbo's configuration and source list, shared by the mingw build
# (third_party/jpeg.cmake) and the native fuzz build (fuzz/CMakeLists.txt).
# TP_JPEG_DIR names the fetched sources.

# The configuration headers come from the upstream templates: jconfig.h
# from `template` into `public_dir`, the private ones into `private_dir`. A
# function keeps their variables (VERSION, BUILD, ...) out of the caller's
# scope.
function(tp_jpeg_configure template public_dir private_dir)
  # The version comes from the fetched sources, pinned in versions.env.
  file(STRINGS "${TP_JPEG_DIR}/CMakeLists.txt" line REGEX "^set\\(VERSION [0-9]+\\.[0-9]+\\.[0-9]+\\)")
  string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.([0-9]+)" VERSION "${line}")
  math(EXPR LIBJPEG_TURBO_VERSION_NUMBER
    "${CMAKE_MATCH_1} * 1000000 + ${CMAKE_MATCH_2} * 1000 + ${CMAKE_MATCH_3}")
  file(STRINGS "${TP_JPEG_DIR}/CMakeLists.txt" line REGEX "^set\\(COPYRIGHT_YEAR ")
  string(REGEX MATCH "[0-9]+-[0-9]+" COPYRIGHT_YEAR "${line}")
  set(BUILD "corvala")
  set(CMAKE_PROJECT_NAME "libjpeg-turbo")
  set(JPEG_LIB_VERSION 62)
  set(BITS_IN_JSAMPLE 8)
  set(C_ARITH_CODING_SUPPORTED 1)
  set(D_ARITH_CODING_SUPPORTED 1)
  set(MEM_SRCDST_SUPPORTED 1)
  set(WITH_SIMD 0)
  set(RIGHT_SHIFT_IS_UNSIGNED 0)
  set(INLINE "__inline__ __attribute__((always_inline))")
  set(THREAD_LOCAL "__thread")
  set(SIZE_T ${CMAKE_SIZEOF_VOID_P})
  # __builtin_ctzl only fits size_t where long is as wide (not on Win64).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(HAVE_BUILTIN_CTZL 1)
  else()
    set(HAVE_BUILTIN_CTZL 0)
  endif()
  set(HAVE_INTRIN_H 0)
  configure_file("${template}" "${public_dir}/jconfig.h")
  configure_file("${TP_JPEG_DIR}/jconfigint.h.in" "${private_dir}/jconfigint.h")
  configure_file("${TP_JPEG_DIR}/jversion.h.in" "${private_dir}/jversion.h")
endfunction()

# The sources of the libjpeg API, no SIMD.
set(tp_jpeg_sources)
foreach(name jcapimin jcapistd jccoefct jccolor jcdctmgr jchuff jcicc jcinit
             jcmainct jcmarker jcmaster jcomapi jcparam jcphuff jcprepct
             jcsample jctrans jdapimin jdapistd jdatadst jdatasrc jdcoefct
             jdcolor jddctmgr jdhuff jdicc jdinput jdmainct jdmarker jdmaster
             jdmerge jdphuff jdpostct jdsample jdtrans jerror jfdctflt jfdctfst
             jfdctint jidctflt jidctfst jidctint jidctred jquant1 jquant2
             jutils jmemmgr jmemnobs jaricom jcarith jdarith jsimd_none)
  list(APPEND tp_jpeg_sources "${TP_JPEG_DIR}/${name}.c")
endforeach()
