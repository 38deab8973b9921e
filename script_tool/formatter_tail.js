// The beautifier publishes itself on "exports" inside its closure; this is
// the global the script tool calls, with the output's trailing blanks and
// line breaks trimmed.
var js_beautify_published = exports.js_beautify;
function js_beautify(js_source_text, options) {
    return String(js_beautify_published(js_source_text, options)).replace(/\s+$/, "");
}
