/*
 * Runs one query at a time and gives back its entries or the database error under the request's
 * number.
 */
#include "search/widget/TGoToWorker.h"

#include "engine/EVelException.h"

TGoToWorker::TGoToWorker(const QString& AFileName, const QString& APassword, const QList<int>& ANoteIDs,
                         int ABuiltInIcons)
    : FQuery(std::make_unique<TGoToQuery>(AFileName, APassword, ANoteIDs, ABuiltInIcons)) {}

TGoToWorker::~TGoToWorker() = default;

void TGoToWorker::Run(int AGeneration, const TGoToRequest& ARequest) {
  // Supersede() must have been given AGeneration before this runs; any other number in FLatest, an
  // older one too, ends the run.
  const auto superseded = [this, AGeneration] { return FLatest.load() != AGeneration; };
  if (superseded()) return;
  try {
    std::vector<TItemData> entries = FQuery->Run(ARequest, superseded);
    if (!superseded()) emit Found(AGeneration, entries);
  } catch (const EDatabaseError& error) {
    emit Failed(AGeneration, error.Message());
  }
}
