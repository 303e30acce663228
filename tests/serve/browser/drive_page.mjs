// Drives headless Chromium through cliphost serve as a person would: the start page, the
// page clipper's form filled with a local page's address, Run, the progress and the
// preview, and the database downloaded. What it saw goes into files of the result folder.
//   node drive_page.mjs SERVER CHROMIUM RESULT_FOLDER SCREENSHOT SANDBOX(0|1) PAGE_ADDRESS
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { withPage } from "./launch.mjs";

const [server, executablePath, results, screenshot, sandbox, pageAddress] = process.argv.slice(2);
await withPage(executablePath, sandbox, { acceptDownloads: true }, async (page) => {
  await page.goto(server + "/");
  await page.getByRole("link", { name: "* Zoridezav Ivud Ozivedi" }).click();
  await page.getByLabel("File Name on Palm").fill("Browser Clip");
  await page.getByLabel("Download URLs or Paths").fill(pageAddress);
  await page.getByRole("radio", { name: "Generic Doc" }).check();
  await page.screenshot({ path: screenshot, fullPage: true });

  await page.getByRole("button", { name: "Run", exact: true }).click();
  await page.waitForURL(/\/runs\/\d+$/);
  // The progress lines come while the task runs; the page reloads with the results.
  await page.locator("#steps", { hasText: "Fetched " + pageAddress }).waitFor();
  await page.locator("#run-state", { hasText: "done" }).waitFor();
  const preview = page.locator("pre.doc-text");
  await preview.waitFor();
  writeFileSync(join(results, "progress.txt"), await page.locator("#progress").textContent());
  writeFileSync(join(results, "steps.txt"), (await page.locator("#steps").innerText()) + "\n");
  writeFileSync(join(results, "preview.txt"), await preview.textContent());

  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("link", { name: "Download Browser_Clip.pdb" }).click(),
  ]);
  await download.saveAs(join(results, "downloaded-" + download.suggestedFilename()));
});
