#pragma once

#include "foundation/CParseField.h"

#include <platform/Currency.h>

#include <QString>

#include <cstdint>

// A currency amount: a fixed-point count of 1/10000 units, shown and parsed
// in the user's locale and exchanged with grid and clipboard fields.
//
// Money is worked out in whole counts, never through a double: an amount is
// shown with the digits it has (a price of 21.125 shows as such, a total of
// 126.75 with its cents), and the one rounding any figure shown goes through
// is that of a cost of a quantity (CostOf): half away from zero to the cent.
// So the figures of a bill multiply and add to the totals it shows.
class CMoney : public IFieldParseable
{
public:
    // ParseCurrency flags.
    enum ParseFlags : unsigned {
        AllowZero = 0x1,
        AllowNegative = 0x2,
        UnparsableIsSuccess = 0x4
    };

    CMoney() = default;
    explicit CMoney(const platform::Currency& value) : m_value(value) {}
    // The amount of a real number: truncated toward zero to 1/10000.
    static CMoney FromReal(double amount);
    static CMoney FromCount(std::int64_t count) { return CMoney(platform::Currency(count)); }

    const platform::Currency& GetCurrency() const { return m_value; }
    void SetCurrency(const platform::Currency& value) { m_value = value; }
    std::int64_t GetCount() const { return m_value.count(); }
    bool IsValid() const { return m_value.isValid(); }

    // The amount in the user's currency format (symbol, grouping), with the
    // digits it has: at least the cents, at most the four it keeps.
    QString FormatText() const;
    // The amount as a plain decimal number with the digits it has, without
    // trailing zeros ("126.75", "21.125", "4", "-0.5"): the form of files.
    QString DecimalText() const;
    // Parses a currency text of the user's locale (an empty text reads as 0).
    // A refused or unparsable text leaves the amount unchanged.
    //
    // Every amount that comes in, typed or pasted, as a text or as a number,
    // is read from its digits and rounded half away from zero at the fourth
    // decimal: "1.00005" is 1.0001 whichever way it arrives.
    bool ParseCurrency(const QString& text, unsigned flags);

    bool ToField(CParseField& field, unsigned flags) const override;
    // A field's number (refused when negative) or else its text (ParseCurrency,
    // zero allowed, negative refused).
    bool FromField(const CParseField& field) override;

    double AsReal() const { return m_value.asReal(); }
    CMoney MultiplyBy(double factor) const { return FromReal(AsReal() * factor); }
    // The cost of a quantity at this price, the quantity given as a count of
    // 10^-decimals units (decimals 0 to 4): the exact product, rounded half
    // away from zero to the cent. An invalid price or a product beyond the
    // count gives an invalid amount.
    CMoney CostOf(std::int64_t quantity, int decimals) const;
    void SetFromReal(double amount);

    CMoney& operator+=(const CMoney& other);
    friend bool operator==(const CMoney& a, const CMoney& b) { return a.m_value == b.m_value; }

private:
    platform::Currency m_value;
};
