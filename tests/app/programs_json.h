#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace quillmere::testing {

// The paths in a programs.json, as a JSON parser reads them; a failure for
// anything but an array of strings.
inline std::vector<std::string> ProgramsIn(const std::string& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << json;
    EXPECT_TRUE(document.isArray()) << json;
    std::vector<std::string> paths;
    for (const QJsonValue& value : document.array()) {
        EXPECT_TRUE(value.isString()) << json;
        paths.push_back(value.toString().toStdString());
    }
    return paths;
}

}  // namespace quillmere::testing
