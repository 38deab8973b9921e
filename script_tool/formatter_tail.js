// The beautifier publishes itself on "exports" inside its closure; this is
// the global the script tool calls, with the output's trailing blanks and
// line breaks trimmed.
var js_beautify_published = exports.js_beautify;
function js_beautify(js_source_text, options) {
    try {
        return String(js_beautify_published(js_source_text, options)).replace(/\s+$/, "");
    } catch (e) {
        formatter_thrown = formatter_thrown_text(e);
        throw e;
    }
}
// What a failed call threw, kept in formatter_thrown for the tool's log: an
// error's message, or the thrown value itself. JSMin throws bare strings,
// which the script control passes on with no words of its own.
function formatter_thrown_text(e) {
    return (e && typeof e === "object" && e.message) ? String(e.message) : String(e);
}
