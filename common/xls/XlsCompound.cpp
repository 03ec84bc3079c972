// libgsf pulls in GLib, whose headers must come before Qt's keywords.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "common/xls/XlsCompound.h"

#include "common/xls/XlsWriter.h"

#include <QFile>

#include <mutex>
#include <utility>

namespace vdm::xls {
namespace {

// The library is initialised on first use. call_once makes a second thread arriving meanwhile wait
// until gsf_init has finished, so each path into libgsf here can simply call this first.
void initGsf() {
    static std::once_flag ready;
    std::call_once(ready, [] { gsf_init(); });
}

// Owns one GObject reference.
template <class T>
struct GObjectRef {
    T* p;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef() {
        // The constructors wrapped here report failure by returning null, and g_object_unref must
        // not be given null.
        if (p) g_object_unref(p);
    }
    // A copy would release the same reference a second time.
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

XlsError compoundFileError() {
    return XlsError(QStringLiteral("Не удалось собрать файл Excel 97–2003 (составной файл OLE2)."));
}

// The compound file at `path` (a new reference), or null when it is none.
GsfInfile* openCompoundFile(const QString& path) {
    initGsf();
    GError* error = nullptr;
    // The error object is only freed; success is judged by the pointer itself. The path is
    // converted to the file system's encoding because libgsf takes a plain C string.
    GObjectRef<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
    if (error) g_error_free(std::exchange(error, nullptr));
    if (!file.p) return nullptr;
    // The opened container keeps its own hold on the input, so `file` may drop its reference on
    // return.
    GsfInfile* ole = gsf_infile_msole_new(file.p, &error);
    if (error) g_error_free(std::exchange(error, nullptr));
    return ole;
}

}  // namespace

QByteArray compoundFile(const QByteArray& stream, const char* streamName) {
    initGsf();
    GObjectRef<GsfOutput> memory(gsf_output_memory_new());
    {
        // The inner scope releases the child first and the container next, while the memory output
        // they write into is still alive.
        GObjectRef<GsfOutfile> ole(gsf_outfile_msole_new(memory.p));
        if (!ole.p) throw compoundFileError();
        GObjectRef<GsfOutput> child(gsf_outfile_new_child(ole.p, streamName, FALSE));
        if (!child.p) throw compoundFileError();
        const bool written = gsf_output_write(child.p, static_cast<size_t>(stream.size()),
                                              reinterpret_cast<const guint8*>(stream.constData()));
        // The order matters: the child must be complete before the container closes, because
        // closing the container writes out its directory and allocation tables. If the child fails
        // to close, the container is not closed here and the call throws.
        const bool closed = gsf_output_close(child.p) && gsf_output_close(GSF_OUTPUT(ole.p));
        if (!written || !closed) throw compoundFileError();
    }
    // Closing the compound file closes the memory it was written to as well.
    if (!gsf_output_is_closed(memory.p) && !gsf_output_close(memory.p)) throw compoundFileError();
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.p));
    // The constructor copies the bytes, which belong to `memory` and vanish with it on return.
    return QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(gsf_output_size(memory.p)));
}

WorkbookStream readWorkbookStream(const QString& path) {
    GObjectRef<GsfInfile> ole(openCompoundFile(path));
    if (!ole.p) return {};
    // "Workbook" is tried first, so a file that carries both streams yields that one.
    for (const char* name : {"Workbook", "Book"}) {
        GObjectRef<GsfInput> child(gsf_infile_child_by_name(ole.p, name));
        if (!child.p) continue;
        const gsf_off_t size = gsf_input_size(child.p);
        // Checked before the buffer is allocated: a stream of exactly 512 MiB still passes, one
        // byte more gives an empty result.
        if (size <= 0 || size > 512 * 1024 * 1024) return {};
        WorkbookStream result;
        result.name = QString::fromLatin1(name);
        result.bytes.resize(static_cast<qsizetype>(size));
        // A failed read discards the buffer, so a caller gets the whole stream or nothing.
        if (!gsf_input_read(child.p, static_cast<size_t>(size), reinterpret_cast<guint8*>(result.bytes.data())))
            return {};
        return result;
    }
    return {};
}

bool hasCompoundSignature(const QByteArray& head) { return head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")); }

std::optional<QStringList> compoundEntryNames(const QString& path) {
    GObjectRef<GsfInfile> ole(openCompoundFile(path));
    if (!ole.p) return std::nullopt;
    QStringList names;
    const int count = gsf_infile_num_children(ole.p);
    for (int i = 0; i < count; ++i) {
        // An entry without a name is skipped, so the list can be shorter than `count`. A container
        // with no entries gives an empty list, not nullopt.
        if (const char* name = gsf_infile_name_by_index(ole.p, i)) names << QString::fromUtf8(name);
    }
    return names;
}

}  // namespace vdm::xls
