#pragma once

// The folder dialog of the fake dialogs, answered as a test scripts it.

#include "dialogs.h"

#include <QList>
#include <QString>

#include <deque>
#include <optional>

namespace qbxtest {

struct FolderAnswers {
    std::deque<QString> folders; // the dialog's answers in turn; none left cancels
    QList<qbx::FolderRequest> requests;

    std::optional<QString> answer(const qbx::FolderRequest &request) {
        requests << request;
        if (folders.empty())
            return std::nullopt;
        const QString f = folders.front();
        folders.pop_front();
        return f;
    }
};

} // namespace qbxtest
