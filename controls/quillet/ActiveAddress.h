#pragma once

#include "QuilletExport.h"

#include "QuillexObject.h"
#include "TypeLibrary.h"

#include <cstdint>
#include <string>

namespace quillet {

// Checks ZIP and postal codes and normalises street lines.
class QUILLET_EXPORT ActiveAddress final : public QuillexObject {
public:
    static constexpr const TypeLibrary::ClassIdentity& Identity = TypeLibrary::ActiveAddressClass;

    // True for a US ZIP, ZIP+4 or Canadian postal code, which ZipCode then
    // holds normalised ("12345", "12345-6789", "K1A0B1"); False leaves
    // ZipCode as it came. An empty or all-blank code raises the splitter's
    // 1001.
    bool ZipCodeIsValid(std::string& ZipCode) const;

    // Always False: clears the fields, keeps the whole text in FullAddress
    // and, for a text of one line, its street line in Address.
    bool AddressIsValid(const std::string& aFullAddress);

    // The line in proper case, without dots, with single blanks, directions
    // spelled out and post-office boxes written "P.O. Box". A line of
    // nothing but dots and blanks raises the splitter's or the word list's
    // error.
    std::string ValidateStreet(const std::string& aTextString) const;

    std::string FullAddress;
    std::string Address;
    std::string AddressII;
    std::string City;
    std::int32_t StateID = 0;
    std::string Zip;
};

} // namespace quillet
