// Drives headless Chromium through the handheld view and a cancelled run: the screens of
// a doc turned with Next and the arrow keys, a link and the bookmark menu, a locked doc, a run cancelled
// from its page and edited for a retry, a template hint refused beside its field, a file
// uploaded into a FILE field, and a database deleted from the start page. What it saw
// goes into files of the result folder.
//   node follow_runs.mjs SERVER CHROMIUM RESULT_FOLDER SCREENSHOT SANDBOX(0|1)
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { withPage } from "./launch.mjs";

const [server, executablePath, results, screenshot, sandbox] = process.argv.slice(2);
await withPage(executablePath, sandbox, {}, async (page) => {
  const seen = [];
  const where = async () => (await page.locator("#hh-where").textContent()).trim();
  const screen = async () => (await page.locator("#handheld .hh-page").innerText()).replace(/\u00a0/g, " ");

  await page.goto(server + "/handheld/Sample.pdb");
  seen.push("opened: " + (await where()), await screen());
  await page.locator("#handheld").screenshot({ path: screenshot });
  await page.getByRole("link", { name: "Next" }).click();
  await page.waitForURL(/screen=2/);
  seen.push("next: " + (await where()));
  await page.getByRole("link", { name: "Previous" }).click();
  await page.waitForURL(/screen=1/);
  seen.push("previous: " + (await where()));
  await page.keyboard.press("ArrowRight");
  await page.waitForURL(/screen=2/);
  seen.push("arrow: " + (await where()));
  await page.goto(server + "/handheld/Sample.pdb");
  await page.getByRole("link", { name: "the harbour page" }).click();
  await page.waitForURL(/screen=2/);
  seen.push("link: " + (await where()), await screen());
  await page.getByLabel("Bookmarks").selectOption({ label: "Front" });
  await page.waitForURL(/screen=1/);
  seen.push("bookmark: " + (await where()));
  await page.goto(server + "/handheld/Locked.pdb");
  seen.push("locked:", await screen());
  writeFileSync(join(results, "handheld.txt"), seen.join("\n") + "\n");

  await page.goto(server + "/plugins/fake");
  await page.getByLabel("Name", { exact: true }).fill("kept value");
  await page.getByRole("button", { name: "Run", exact: true }).click();
  await page.waitForURL(/\/runs\/\d+$/);
  await page.locator("#run-state", { hasText: "running" }).waitFor();
  await page.getByRole("button", { name: "Cancel" }).click();
  await page.locator("#run-state", { hasText: "cancelled" }).waitFor();
  const progress = await page.locator("#progress").textContent();
  await page.getByRole("link", { name: "Edit and retry" }).click();
  const value = await page.getByLabel("Name", { exact: true }).inputValue();
  writeFileSync(join(results, "cancel.txt"), progress + "retry with: " + value + "\n");

  await page.goto(server + "/plugins/hinted");
  const urls = page.getByLabel("Download URLs or Paths");
  const hint = await urls.getAttribute("placeholder");
  const shownValue = await urls.inputValue();
  await page.getByRole("button", { name: "Run", exact: true }).click();
  const fault = await page.locator("#c0-fault").textContent();
  const reader = await page.locator("label", { hasText: "Generic Doc" }).textContent();
  writeFileSync(join(results, "hint.txt"),
                ["hint: " + hint, "value: [" + shownValue + "]", "refused: " + fault, "choice: " + reader.trim()].join("\n") + "\n");

  await page.goto(server + "/plugins/table");
  await page.locator("input[type=file]").setInputFiles({ name: "rows.csv", mimeType: "text/csv", buffer: Buffer.from("a,b\n1,2\n") });
  await page.getByRole("button", { name: "Run", exact: true }).click();
  await page.locator("#run-state", { hasText: "done" }).waitFor();

  await page.goto(server + "/");
  page.once("dialog", (dialog) => dialog.accept());
  await page.locator("li", { hasText: "Download Locked.pdb" }).getByRole("button", { name: "Delete" }).click();
  await page.waitForURL(/\/#output$/);
  const files = await page.locator("#output .card-title").allInnerTexts();
  writeFileSync(join(results, "files.txt"), files.join("\n") + "\n");
});
