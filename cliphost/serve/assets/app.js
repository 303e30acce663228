// cliphost serve: the run page follows its task's progress; delete buttons ask first;
// the handheld view turns its screens.
"use strict";

function shownBytes(count) {
  if (count < 10000) return count + " bytes";
  if (count < 10000000) return Math.round(count / 1024) + " KB";
  return (count / 1048576).toFixed(1) + " MB";
}

function showLive(run) {
  const pages = document.getElementById("pages");
  const bytes = document.getElementById("bytes");
  const elapsed = document.getElementById("elapsed");
  const bar = document.getElementById("bar");
  if (!pages) return;
  pages.textContent = run.pages_total > 0 ? "Pages " + run.pages_done + " of " + run.pages_total : "";
  bytes.textContent =
    run.bytes > 0 ? shownBytes(run.bytes) + (run.bytes_total > 0 ? " of " + shownBytes(run.bytes_total) : "") : "";
  elapsed.textContent = run.elapsed + " s";
  bar.hidden = !(run.bytes_total > 0);
  if (run.bytes_total > 0) {
    bar.max = run.bytes_total;
    bar.value = Math.min(run.bytes, run.bytes_total);
  }
}

function followProgress(box) {
  const state = document.getElementById("run-state");
  const poll = () => {
    fetch(box.dataset.progress, { cache: "no-store" })
      .then((answer) => answer.json())
      .then((run) => {
        box.textContent = run.progress;
        state.textContent = run.state;
        state.className = "state " + run.state;
        showLive(run);
        if (run.state === "waiting" || run.state === "running") {
          setTimeout(poll, 300);
        } else {
          location.reload();  // the page then shows the outcome and the files written
        }
      })
      .catch(() => setTimeout(poll, 1000));
  };
  poll();
}

function turnScreens(handheld) {
  const screens = Array.from(handheld.querySelectorAll(".hh-page"));
  const where = document.getElementById("hh-where");
  let current = 0;
  const show = (index) => {
    if (index < 0 || index >= screens.length) return;
    screens[current].hidden = true;
    current = index;
    screens[current].hidden = false;
    if (where) where.textContent = "Screen " + (current + 1) + " of " + screens.length;
  };
  const previous = document.getElementById("hh-previous");
  const next = document.getElementById("hh-next");
  if (previous) previous.addEventListener("click", () => show(current - 1));
  if (next) next.addEventListener("click", () => show(current + 1));
  handheld.querySelectorAll("a.hh-link[data-screen]").forEach((link) => {
    link.addEventListener("click", (event) => {
      event.preventDefault();
      show(Number(link.dataset.screen) - 1);
    });
  });
  const bookmarks = document.getElementById("hh-bookmarks");
  if (bookmarks)
    bookmarks.addEventListener("change", () => {
      if (bookmarks.value) show(Number(bookmarks.value) - 1);
      bookmarks.value = "";
    });
  const zoom = document.getElementById("hh-zoom");
  if (zoom)
    zoom.addEventListener("click", () => {
      const large = handheld.classList.toggle("hh-x3");
      zoom.textContent = large ? "2x" : "3x";
    });
  document.addEventListener("keydown", (event) => {
    if (event.key === "ArrowRight" || event.key === "PageDown") show(current + 1);
    if (event.key === "ArrowLeft" || event.key === "PageUp") show(current - 1);
  });
}

document.addEventListener("DOMContentLoaded", () => {
  const box = document.getElementById("progress");
  if (box && box.dataset.progress) followProgress(box);
  document.querySelectorAll("[data-confirm]").forEach((element) => {
    const ask = (event) => {
      if (!confirm(element.dataset.confirm)) event.preventDefault();
    };
    element.addEventListener(element.tagName === "FORM" ? "submit" : "click", ask);
  });
  const handheld = document.getElementById("handheld");
  if (handheld) turnScreens(handheld);
});
