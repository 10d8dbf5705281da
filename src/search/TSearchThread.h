#pragma once

#include <QThread>
#include <memory>
#include <mutex>
#include <optional>

#include "search/TNotesSearcher.h"

// Runs a TNotesSearcher on a worker thread. Status texts reach the owner's
// thread through StatusChanged; the item-password prompt runs on the owner's
// thread while the worker waits for the answer. Destroying the object asks
// the run to stop and waits for it, also while a prompt is pending: the
// worker stops waiting for an answer as soon as it is asked to stop, so the
// owner never has to serve the prompt to get the thread to end, and a prompt
// left unanswered by a stop is dropped, never shown afterwards.
class TSearchThread : public QThread {
  Q_OBJECT

 public:
  TSearchThread(const QString& AText, const TFindOptions& AOptions, QObject* AParent = nullptr);
  ~TSearchThread() override;

  // Compiles the pattern; start the thread only when this gave no error.
  std::optional<TSearchPattern::TError> Prepare() { return FSearcher.Prepare(); }
  // Settings before start(), results after the thread has finished.
  TNotesSearcher& Searcher() { return FSearcher; }
  // Shown on the owner's thread; an empty answer means Cancel.
  void SetItemPasswordPrompt(TNotesSearcher::TAskItemPassword APrompt) { FPrompt = std::move(APrompt); }
  void Stop() { FSearcher.RequestStop(); }
  // Item lines finished since the last call, with their hit lines, in the
  // order of the run; together they make the run's whole result. The lines
  // are handed over under a lock of this class, not through a queued
  // signal's copy, so the hand-over is visible to race checkers.
  TSearchResults TakeLines();
  // Least time between two progress reports; the last report of a run
  // always comes.
  int ReportIntervalMs = 50;

 signals:
  // The running status, at most once per ReportIntervalMs, and the final
  // status when the run ends.
  void StatusChanged(const QString& AText);
  // New lines wait in TakeLines().
  void LinesFound();

 protected:
  void run() override;

 private:
  QByteArray AskOnOwnerThread(const TNotesSearcher::TItemPasswordRequest& ARequest);
  void Report(bool AFinal);

  int FReportedItemLines = 0;
  std::mutex FLinesMutex;
  TSearchResults FPendingLines;  // found, not yet taken

  TNotesSearcher FSearcher;
  TNotesSearcher::TAskItemPassword FPrompt;
};
