var exports = {}, formatter_thrown = ""; function ysjs(str) { try { return jsmin(str, 2, ""); } catch (e) { formatter_thrown = formatter_thrown_text(e); throw e; } }
// The minifier and the beautifier that follow were written for CommonJS;
// under the bare script engine "exports" is the one global they publish on.
