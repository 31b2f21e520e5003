/*
 * Copies an element's attributes into fixed-size records, which the lookups scan in file order.
 * text and tag still point into the tree, so they are usable only while it exists.
 */
#include "CFactoryData.h"

#include "Ascii.h"
#include "xmlReader.h"

#include <cstring>

void CFactoryData::clear(xmltag_tag* element)
{
    tag = element;
    records.clear();
    text = nullptr;
    if (!element)
        return;
    text = element->text;
    for (const xmltag_attr* a = element->attributes; a; a = a->next) {
        if (!a->name || std::strlen(a->name) >= FactoryRecord::kNameSize)
            continue;
        FactoryRecord r;
        // Zeroing makes the value empty and overlong false, which is how an attribute without a
        // value stays.
        std::memset(&r, 0, sizeof r);
        std::strcpy(r.name, a->name);
        if (a->value) {
            if (std::strlen(a->value) < FactoryRecord::kValueSize)
                std::strcpy(r.value, a->value);
            else
                r.overlong = true;
        }
        records.append(r);
    }
}

const FactoryRecord* CFactoryData::find(const char* name) const
{
    if (!name)
        return nullptr;
    for (int32_t i = 0; i < records.count(); ++i)
        if (sameNameIgnoringCase(records[i].name, name))
            return &records[i];
    return nullptr;
}

const char* CFactoryData::get(const char* name) const
{
    if (!name)
        return text;
    const FactoryRecord* r = find(name);
    // An empty or overlong value gives an empty string, so null means that no record has this
    // name.
    return r ? r->value : nullptr;
}
