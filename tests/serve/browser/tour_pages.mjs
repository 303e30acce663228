// Visits each page of cliphost serve given, as a phone and as a desktop would: at 360 px
// wide it checks that nothing scrolls sideways, it runs axe-core's WCAG 2.1 A and AA
// rules in light and in dark mode, and it takes a screenshot of the desktop view of each
// page named with one. What it found goes into RESULT_FOLDER/tour.txt, a line a page.
//   node tour_pages.mjs SERVER CHROMIUM RESULT_FOLDER SCREENSHOT_FOLDER SANDBOX(0|1) PAGE...
// where each PAGE is PATH or PATH=NAME.png.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { withPage } from "./launch.mjs";

const [server, executablePath, results, shots, sandbox, ...pages] = process.argv.slice(2);
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// The rule ids axe-core finds broken on the page, with the first element of each.
async function violations(page) {
  await page.evaluate(axeSource);  // through the debugger, which the page's CSP does not stop
  return page.evaluate(async () => {
    const found = await window.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
    });
    return found.violations.map((rule) => rule.id + " (" + rule.nodes[0].target.join(" ") + ")");
  });
}

await withPage(executablePath, sandbox, {}, async (page) => {
  const lines = [];
  for (const item of pages) {
    const named = item.match(/^(.*)=([^=]+\.png)$/);
    const [path, shot] = named ? [named[1], named[2]] : [item, ""];
    const found = [];
    for (const scheme of ["light", "dark"]) {
      await page.emulateMedia({ colorScheme: scheme });
      await page.setViewportSize({ width: 360, height: 740 });
      await page.goto(server + path);
      const sideways = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      if (sideways > 0) found.push(scheme + ": scrolls " + sideways + " px sideways at 360 px");
      for (const rule of await violations(page)) found.push(scheme + ": " + rule);
      await page.setViewportSize({ width: 1100, height: 800 });
      for (const rule of await violations(page)) found.push(scheme + " wide: " + rule);
      if (shot && scheme === "light") await page.screenshot({ path: join(shots, shot), fullPage: true });
    }
    lines.push(path + ": " + (found.length ? [...new Set(found)].join("; ") : "fine"));
  }
  writeFileSync(join(results, "tour.txt"), lines.join("\n") + "\n");
});
