#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QListWidget;

// "Date and Time": makes an item title from a date/time format and a title
// pattern ("<DATETIME>", "<TITLE>"), with a preview of the result.
class TDateTimeTitleDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxPatterns = 20;

  TDateTimeTitleDialog(const QStringList& ADateFormats, const QStringList& APatterns, int AFormatIndex,
                       int APatternIndex, const QString& ATitle, QWidget* AParent = nullptr);

  // Shows the formats for this moment (the calendar's "Now" and choosing a
  // day set it too).
  void SetMoment(const QDateTime& AMoment);
  void SetPattern(const QString& APattern);
  void SelectFormat(int AIndex);

  QString Result() const;
  int FormatIndex() const;
  // The pattern list to keep (the pattern in use first when it was typed in,
  // at most kMaxPatterns entries) and the index of the pattern in use.
  QStringList Patterns() const;
  int PatternIndex() const;

 private:
  void FillFormats();
  void UpdatePreview();

  QStringList FDateFormats;
  QString FTitle;
  QDateTime FMoment;
  QListWidget* FFormats;
  QCalendarWidget* FCalendar;
  QComboBox* FPattern;
  QLabel* FPreview;
};
