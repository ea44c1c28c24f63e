/*
 * Lets callers read typed cells by row number and column name without knowing how the table is
 * stored.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Read access to a tab-separated table with 1-based rows and columns.
class IQTabReadble {
public:
    // Virtual so that deleting through this interface runs the implementation's destructor.
    virtual ~IQTabReadble() = default;
    virtual bool HasColumn(std::string_view name) const = 0;
    virtual int GetInteger(int row, std::string_view name) const = 0;
    virtual std::string GetString(int row, std::string_view name) const = 0;
    // The one getter that takes a column number; the typed getters take names.
    virtual std::string GetString(int row, int columnIndex) const = 0;
    virtual float GetFloat(int row, std::string_view name) const = 0;
    virtual bool GetBool(int row, std::string_view name) const = 0;
    virtual double GetDouble(int row, std::string_view name) const = 0;
    virtual uint32_t GetUInteger(int row, std::string_view name) const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetColumnCount() const = 0;
    virtual void Close() = 0;
};
