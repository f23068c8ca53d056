// The truss assembly builder of the scene builder module: heel-block and
// heel-panel objects, the rollback of a failed build, the design record and
// the two entry points that turn a placement result into an assembly.
#pragma once

#include <nanobind/nanobind.h>

#include "support/scene/scene_envelope.hpp"

namespace tarvok::py::scene {

// _vector_cross, _vector_dot, _oriented_face, _heel_block_mesh_data,
// _x_prism_mesh_data and _assign_yz_wood_uvs.
void define_heel_meshes(nb::module_& m, ModuleGlobals& g);
// The heel-block, heel-panel member and heel-panel plate objects.
void define_heel_objects(nb::module_& m, ModuleGlobals& g);
// _remove_created_data, create_common_fink_assembly and
// create_common_fink_assembly_from_json.
void define_assembly_builder(nb::module_& m, ModuleGlobals& g);

// The heel-block mesh data of the module's own function, on a block record.
MeshData heel_block_mesh_data(nb::handle block, double scale);
// The X-prism mesh data of the module's own function.
MeshData x_prism_mesh_data(nb::handle profile, nb::handle x_min, nb::handle x_max, nb::handle scale);
// The module's own Y/Z wood-grain mapping on a filled mesh (normals read
// back from Blender). Nothing happens unless both sizes are above zero.
void yz_wood_uvs(nb::handle mesh, nb::handle grain_angle, nb::handle texture_length, nb::handle texture_width);

// The module's own heel-object list creator.
nb::object create_heel_block_objects(const ModuleGlobals& g, nb::handle framing_collection,
                                     nb::handle plate_collection, nb::handle assembly, nb::handle plan,
                                     nb::handle scale, nb::handle lumber_material, nb::handle wood_uv_dimensions,
                                     nb::handle plate_material, nb::handle plate_uv_dimensions);

// ---- the design record ----

// The sixteen plans of one build, in the order of the calculation road.
struct BuildPlans {
    nb::object geometry, array_plan, plate_plan, tie_plan, roof_return_plan, roof_envelope, gable_sheathing_plan,
        gable_cladding_plan, eave_gable_framing_plan, heel_block_plan, roof_batten_plan, roof_cladding_plan,
        ceiling_gypsum_plan, gutter_plan, soffit_plan, insulation_plan;
};

// What the record reads besides the plans.
struct RecordInputs {
    nb::handle parameters;
    nb::handle placement_result;
    const nb::object* collections;  // the fifteen target collections, in role order
    bool temporary;
};

// Writes the design record's keys up to the placement JSON onto the
// assembly empty, in table order.
void write_design_record(const ModuleGlobals& g, nb::handle assembly, const RecordInputs& inputs,
                         const BuildPlans& plans);
// Writes the last key: the empty's world matrix as read back.
void write_base_matrix(const ModuleGlobals& g, nb::handle assembly);

}  // namespace tarvok::py::scene
