a=62;
// The base-62 code of a number: 0-9, a-z, A-Z, most significant first.
function num(c){return(c<a?'':num(parseInt(c/a)))+((c=c%a)>35?String.fromCharCode(c+29):c.toString(36));}
// Packs a script into one line that rebuilds and runs it: every word becomes
// its base-62 index into the word list. The words are replaced in one pass
// over the code, so a code never collides with a word replaced later; the
// literal is escaped only afterwards, so its escapes are never taken for
// words and every line break comes back where it was.
function encode(JStxt){
  var code=String(JStxt);
  var found=code.match(/\b(\w+)\b/g);
  if(!found)throw new Error('encode: the text holds no word to pack');
  found.sort();
  var words=[],i;
  for(i=0;i<found.length;i++){if(i==0||found[i]!=found[i-1])words.push(found[i]);}
  var codes={};
  for(i=0;i<words.length;i++){codes['$'+words[i]]=num(i);if(num(i)==words[i])words[i]='';}
  code=code.replace(/\b\w+\b/g,function(w){return codes['$'+w];});
  code=code.replace(/\\/g,'\\\\').replace(/'/g,"\\'").replace(/\r/g,'\\r').replace(/\n/g,'\\n').replace(/\u2028/g,'\\u2028').replace(/\u2029/g,'\\u2029');
  return "eval(function(p,a,c,k,e,d){e=function(c){return(c<a?'':e(parseInt(c/a)))+((c=c%a)>35?String.fromCharCode(c+29):c.toString(36))};"+
    "while(c--){d['$'+e(c)]=k[c]||e(c)}return p.replace(/\\b\\w+\\b/g,function(w){var r=d['$'+w];return r===undefined?w:r})}"+
    "('"+code+"',"+a+","+words.length+",'"+words.join('|')+"'.split('|'),0,{}))";
}
