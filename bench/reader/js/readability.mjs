// Readability.js over linkedom for each page named: writes OUT_DIR/<name> as the article's
// HTML (empty when it finds none) and OUT_DIR/<name>.title as its title, and prints per page the median milliseconds of RUNS parses.
//   node readability.mjs RUNS OUT_DIR PAGE...
import { readFileSync, writeFileSync } from "node:fs";
import { basename } from "node:path";
import { parseHTML } from "linkedom";
import { Readability } from "@mozilla/readability";

const [runs, out, ...pages] = process.argv.slice(2);
function extract(html) {
  const { document } = parseHTML(html);
  const article = new Readability(document).parse();
  return article ? { content: article.content || "", title: article.title || "" } : { content: "", title: "" };
}
for (const page of pages) {
  const html = readFileSync(page, "utf8");
  let article = { content: "", title: "" };
  try { article = extract(html); } catch (e) { }
  writeFileSync(`${out}/${basename(page)}`, article.content);
  writeFileSync(`${out}/${basename(page)}.title`, article.title);
  const times = [];
  for (let i = 0; i < Number(runs); ++i) {
    const start = process.hrtime.bigint();
    try { extract(html); } catch (e) { }
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  if (times.length) console.log(`${basename(page)}\t${html.length}\t${times[Math.floor(times.length / 2)]}`);
}
