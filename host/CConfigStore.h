// The game's settings: named sections of string values and of number values,
// kept in memory for the run and stored in the XML file "config.conf".
// Names and strings are held in the user's character set; the file is read in
// the encoding it declares or marks and written as UTF-8. Text of the file
// that set cannot hold is written back as it was read while the game leaves
// it as it is.
#pragma once

#include <map>
#include <string>

class TiXmlElement;

class CConfigStore {
public:
    // A name or a string as the store holds it. Where the user's character
    // set cannot hold all of the file's text (it gives '?' for the rest), the
    // file's UTF-8 is kept beside it. Names the set holds alike are one name:
    // its text is the first one's.
    struct HeldText {
        std::string text;
        std::string original;  // empty when the text converts back whole
    };
    // Names are ordered and found by their held text alone.
    struct ByText {
        bool operator()(const HeldText& a, const HeldText& b) const { return a.text < b.text; }
    };
    template <class Value>
    using ByName = std::map<HeldText, Value, ByText>;
    using StringSection = ByName<HeldText>;
    using NumberSection = ByName<double>;

    CConfigStore();
    ~CConfigStore();

    // Replaces the contents with the file's when it loads; a missing or
    // unreadable file leaves them as they were. True when the file loaded.
    // A file whose bytes are not valid in its encoding is unreadable. An
    // unreadable file is kept under its name plus kUnreadableSuffix; one
    // that cannot be kept so is never saved over.
    bool Load(const char* path);
    // Writes the whole store; the old file is replaced only by a complete new
    // one. True when saved; a failure is also reported on standard error.
    bool Save(const char* path) const;

    // "" and 0 for an absent (or null) section or key.
    std::string GetString(const char* section, const char* key) const;
    double GetNumber(const char* section, const char* key) const;
    // Creates the section when needed and replaces an earlier value; a null
    // argument does nothing. A string set as the store holds it already is
    // no change.
    void SetString(const char* section, const char* key, const char* value);
    void SetNumber(const char* section, const char* key, double value);
    // Removes the section from both the string and the number sections.
    void DeleteSection(const char* section);

    static constexpr const char* kUnreadableSuffix = ".unreadable";

private:
    static bool KeepUnreadable(const std::string& path, const std::string& why);
    TiXmlElement* BuildRoot() const;
    void WriteStringValues(TiXmlElement* rootNode) const;
    void WriteNumberValues(TiXmlElement* rootNode) const;

    ByName<StringSection> m_StringValues;
    ByName<NumberSection> m_DoubleValues;
    // A file that did not load and of which no copy could be kept.
    std::string m_Uncopied;
};
