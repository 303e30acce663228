// cliphost serve: the run page follows its task's progress; delete buttons ask first.
"use strict";

function followProgress(box) {
  const state = document.getElementById("run-state");
  const poll = () => {
    fetch(box.dataset.progress, { cache: "no-store" })
      .then((answer) => answer.json())
      .then((run) => {
        box.textContent = run.progress;
        state.textContent = run.state;
        state.className = "state " + run.state;
        if (run.state === "done" || run.state === "failed") {
          location.reload();  // the page then shows the files written and their previews
        } else {
          setTimeout(poll, 300);
        }
      })
      .catch(() => setTimeout(poll, 1000));
  };
  poll();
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
});
