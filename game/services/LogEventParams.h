#pragma once
// One key and value of an analytics event that carries several.
#include <string>

class LogEventParams {
public:
    LogEventParams(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}

    const std::string& Key() const { return key; }
    const std::string& Value() const { return value; }

    std::string key;
    std::string value;
};
