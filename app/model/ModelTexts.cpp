/*
 * Gathers the model's texts and shared services: header texts, session-log writes, name lists,
 * column letters, a natural-order string compare, and the messages for archive-read and file-write
 * failures. Most functions only forward to a foundation or platform helper. LogicalCompare is the
 * one with logic of its own: it walks both strings with separate indexes and compares runs of
 * digits by their numeric value.
 */
#include "model/ModelTexts.h"

#include "foundation/ColumnLetters.h"
#include "foundation/FileNames.h"
#include "foundation/ResourceBase.h"
#include "foundation/SessionLog.h"
#include "foundation/StringListUtils.h"

#include <platform/ArchiveError.h>

#include <QtGlobal>

#include <algorithm>

QString UiHeaderText(int id)
{
    ResourceBase* resources = GetResources();
    // Without a resources object the plain UI text of the id is used.
    return resources ? resources->HeaderText(id) : UiText(id);
}

void LogWarning(const QString& text)
{
    SessionLog::Instance().Write(SessionLog::Warning, text);
}

void LogError(const QString& text)
{
    SessionLog::Instance().Write(SessionLog::Error, text);
}

QString JoinNameList(const QStringList& names)
{
    return JoinStringList(names);
}

int LogicalCompare(const QString& a, const QString& b)
{
    // The indexes i and j advance separately, because digit runs of different lengths can still be
    // equal in value.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i, startB = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            // Compare the digit runs by value: leading zeros aside, the
            // longer run is the larger number.
            QStringView runA = QStringView(a).mid(startA, i - startA);
            QStringView runB = QStringView(b).mid(startB, j - startB);
            // Leading zeros are stripped but one digit is always kept: "000" becomes "0". Example:
            // "Panel 009" against "Panel 10" reduces the runs to "9" and "10"; the run lengths are
            // 1 and 2, so the answer is -1.
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0)
                return order < 0 ? -1 : 1;
            // Runs equal in value, such as "07" and "7", leave no order; the walk goes on past
            // both, so "a07" and "a7" compare as 0.
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one string is a prefix of the other, the longer one sorts after it.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

QString LetterName(int index)
{
    return FormatColumnLetters(index);
}

QString ArchiveErrorText(const std::exception& failure, const QString& path)
{
    const QString file = DisplayFileName(path);
    // Only platform archive errors get tailored texts; any other exception shows its what() after
    // the file name.
    if (const auto* archive = dynamic_cast<const platform::ArchiveError*>(&failure)) {
        switch (archive->cause()) {
        case platform::ArchiveError::EndOfFile:
            return QStringLiteral("%1: the file ends too early (damaged or truncated).").arg(file);
        case platform::ArchiveError::BadSchema:
            return QStringLiteral("%1: the file has an unknown format version.").arg(file);
        case platform::ArchiveError::BadClass:
        case platform::ArchiveError::BadIndex:
            return QStringLiteral("%1: the file holds an unknown record.").arg(file);
        // Any other archive cause falls through to the general text built from what().
        default:
            break;
        }
    }
    return QStringLiteral("%1: %2").arg(file, QString::fromUtf8(failure.what()));
}

QString FileWriteErrorText(const QString& detail)
{
    // The store is tried again at later pauses and at the end: the user is
    // told what to mend for it to succeed, and where else it can go.
    return QStringLiteral("The materials library could not be saved: %1\n"
                          "Its changes are kept in the program and saved once the file can be written: "
                          "remove or mend what is named above, or choose another Raw Materials folder "
                          "in Preferences.")
        .arg(detail);
}

QString LibraryKeptAsideText(const QString& file, const QString& aside)
{
    return QStringLiteral(
        "The materials library file \"%1\" was written by another program after this run "
        "read the library. That file is kept as \"%2\"; the library as this program shows it is saved "
        "as \"%1\".")
        .arg(DisplayFileName(file), DisplayFileName(aside));
}
