#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

#include "search/GoToQuery.h"

// Runs "Go to Anything" queries on the thread it lives in. A newer request
// supersedes an older one: the older run stops at its next row and its result
// is never delivered.
class TGoToWorker : public QObject {
  Q_OBJECT
 public:
  TGoToWorker(const QString& AFileName, const QString& APassword, const QList<int>& ANoteIDs, int ABuiltInIcons);
  ~TGoToWorker() override;

  // Called from any thread: the number of the newest request.
  void Supersede(int AGeneration) { FLatest = AGeneration; }

 public slots:
  void Run(int AGeneration, const TGoToRequest& ARequest);

 signals:
  void Found(int AGeneration, const std::vector<TItemData>& AEntries);
  void Failed(int AGeneration, const QString& AMessage);

 private:
  std::unique_ptr<TGoToQuery> FQuery;
  std::atomic<int> FLatest{0};
};
