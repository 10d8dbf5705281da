/*
 * Gives each test a temporary folder of its own, created with the fixture and deleted with it, so
 * tests share no files. Names passed to the helpers are relative to that folder.
 */
#pragma once

#include "support/QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A temporary folder with helpers to put bytes into files and read them back.
class ConfigFolderTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return FDir.filePath(name); }
  QString Folder() const { return FDir.path() + u'/'; }

  void WriteBytes(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // A file that cannot be opened gives an empty array, the same as an empty file, so a test that
  // cares about the difference must check for existence separately.
  QByteArray ReadBytes(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void MakeReadOnly(const QString& name) const {
    ASSERT_TRUE(QFile::setPermissions(Path(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ReadOther));
  }

  QStringList FolderEntries() const {
    return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name);
  }

  QTemporaryDir FDir;
};
