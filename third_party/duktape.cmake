# Duktape: src/ of the release holds the configured single-file build
# (duktape.c with duk_config.h for the default configuration).
set(TP_DUKTAPE_DIR "${TP_SRC}/duktape/src")
tp_foreign_library(tp_duktape "${TP_DUKTAPE_DIR}/duktape.c")
target_include_directories(tp_duktape SYSTEM PUBLIC "${TP_DUKTAPE_DIR}")
