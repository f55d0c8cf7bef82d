#include "model/step_file.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/module_path.h"
#include "support/numtext.h"
#include "support/replace_file.h"

namespace korvex::model {

namespace {

void Name(const TDF_Label& label, const std::string& utf8) {
  TDataStd_Name::Set(label, TCollection_ExtendedString(utf8.c_str(), Standard_True));
}

/// The kernel's messages (statistics of the transfer) go to standard output by default; the
/// programs print their own.
void QuietKernel() {
  static const bool done = [] {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)done;
}

/// A file name in the user's own temporary folder that no other run chooses.
std::string ScratchPath() {
  const std::string dir = PrivateTempDirectory({});
  if (dir.empty()) throw ModelError("Нет временной папки для записи модели");
  std::random_device rd;
  char name[64];
  std::snprintf(name, sizeof name, "/korvex-step-%08x%08x.stp", rd(), rd());
  return dir + name;
}

/// A scratch file for the kernel's writers, which write by name only; removed when it goes.
struct ScratchFile {
  std::string path = ScratchPath();
  ScratchFile() = default;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

/// The bytes a kernel writer left in `path`.
std::string ReadScratch(const std::string& path, const char* failure) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof()) throw ModelError(failure);
  return bytes.str();
}

/// The centre distance with its first three decimals (cut, not rounded, as the assembly's name
/// has always given it), whatever the locale the host has set.
std::string CentreDistanceText(double aw) {
  const std::string text = FormatFixed(0, 6, aw);
  const size_t point = text.find('.');
  return point == std::string::npos ? text : text.substr(0, point + 4);
}

}  // namespace

std::string StepText(const PairModel& m, const ModelInputs& s, ModelPart part) {
  QuietKernel();
  const ScratchFile scratchFile;
  const std::string& scratch = scratchFile.path;
  try {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    auto add = [&](const TopoDS_Shape& shape, const std::string& name) {
      const TDF_Label l = shapes->AddShape(shape, Standard_False);
      Name(l, name);
      return l;
    };
    if (part == ModelPart::Pair) {
      const TDF_Label pair = shapes->NewShape();
      Name(pair, "Червячная передача aw=" + CentreDistanceText(s.Aw));
      const TDF_Label worm = add(m.worm, m.wormName), wheel = add(m.wheel, m.wheelName);
      Name(shapes->AddComponent(pair, wheel, TopLoc_Location()), m.wheelName);
      Name(shapes->AddComponent(pair, worm, TopLoc_Location(WormPlacement(s))), m.wormName);
      shapes->UpdateAssemblies();
    } else {
      add(part == ModelPart::Worm ? m.worm : m.wheel, part == ModelPart::Worm ? m.wormName : m.wheelName);
    }
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    STEPCAFControl_Writer writer;
    writer.SetNameMode(Standard_True);
    if (!writer.Transfer(doc, STEPControl_AsIs)) throw ModelError("Не удалось передать модель в STEP");
    if (writer.Write(scratch.c_str()) != IFSelect_RetDone) throw ModelError("Не удалось записать STEP");
  } catch (const Standard_Failure& e) {
    throw ModelError(std::string("Ошибка геометрического ядра: ") + e.GetMessageString());
  }
  return ReadScratch(scratch, "Не удалось прочитать записанный STEP");
}

void WriteStepFile(const PairModel& m, const ModelInputs& s, ModelPart part, const std::string& path) {
  const std::string text = StepText(m, s, part);
  ReplaceFileContents(path, text);
}

void WriteStlFile(const PairModel& m, const ModelInputs& s, ModelPart part, const std::string& path,
                  double deflection) {
  QuietKernel();
  const ScratchFile scratchFile;
  const std::string& scratch = scratchFile.path;
  try {
    TopoDS_Shape shape;
    if (part == ModelPart::Pair) {
      TopoDS_Compound c;
      BRep_Builder b;
      b.MakeCompound(c);
      b.Add(c, m.wheel);
      b.Add(c, m.worm.Moved(TopLoc_Location(WormPlacement(s))));
      shape = c;
    } else {
      shape = part == ModelPart::Worm ? m.worm : m.wheel;
    }
    BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, 0.3, Standard_False);
    StlAPI_Writer writer;
    writer.ASCIIMode() = Standard_False;
    if (!writer.Write(shape, scratch.c_str())) throw ModelError("Не удалось записать STL");
  } catch (const Standard_Failure& e) {
    throw ModelError(std::string("Ошибка геометрического ядра: ") + e.GetMessageString());
  }
  ReplaceFileContents(path, ReadScratch(scratch, "Не удалось прочитать записанный STL"));
}

}  // namespace korvex::model
