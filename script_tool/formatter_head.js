var exports = {}; function ysjs(str) { return jsmin(str, 2, ""); }
// The minifier and the beautifier that follow were written for CommonJS;
// under the bare script engine "exports" is the one global they publish on.
