// A placement result becomes a truss assembly: the checks, the calculation
// road, the build preparation, then the assembly empty with its record, the
// envelope and heel objects and the truss stations, all removed again when
// any step fails.
#include <array>

#include "support/assembly/assembly_builder.hpp"
#include "support/scene/scene_materials.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;

namespace {

// Calls mapping.get(key), so a missing key yields None instead of raising; only a failing call
// raises, through check.
nb::object get(nb::handle mapping, const char* key) {
    return check(PyObject_CallMethod(mapping.ptr(), "get", "s", key));
}

// Compares by Python equality against the given text. A comparison that itself raises returns -1
// and is turned into a host error.
bool equals(nb::handle value, const char* ascii) {
    int r = PyObject_RichCompareBool(value.ptr(), text(ascii).ptr(), Py_EQ);
    if (r < 0) throw_host_error();
    return r == 1;
}

void append(nb::handle list, nb::handle value) {
    if (PyList_Append(list.ptr(), value.ptr()) < 0) throw_host_error();
}

// f(*args, **kwargs) with the arguments in order.
nb::object call(nb::handle f, std::initializer_list<nb::handle> args,
                std::initializer_list<std::pair<const char*, nb::handle>> kwargs = {}) {
    // PyTuple_SET_ITEM takes over a reference, so each argument is inc_ref'd first to leave the
    // caller's own reference intact. Keywords are passed only when some were given, because a null
    // dict means no keyword arguments.
    nb::object tuple = check(PyTuple_New(static_cast<Py_ssize_t>(args.size())));
    Py_ssize_t i = 0;
    for (nb::handle a : args) PyTuple_SET_ITEM(tuple.ptr(), i++, a.inc_ref().ptr());
    nb::dict named;
    for (const auto& [key, value] : kwargs) named[key] = value;
    return check(PyObject_Call(f.ptr(), tuple.ptr(), kwargs.size() ? named.ptr() : nullptr));
}

// The calculation errors a build reports as its own.
constexpr const char* kCalculationErrors[] = {
    "FinkCalculationError",    "FinkPlateCalculationError", "FinkTieCalculationError",   "FinkRoofEnvelopeError",
    "FinkRoofReturnError",     "FinkGableSheathingError",   "FinkGableCladdingError",    "FinkEaveGableFramingError",
    "FinkHeelBlockError",      "FinkRoofBattenError",       "FinkRoofCladdingError",     "FinkCeilingGypsumError",
    "FinkGutterError",         "FinkSoffitError",           "FinkInsulationError",
};

// The keyword options of a build, in declaration order.
constexpr int kRoles = 15;
// These are the keyword names in the order of the binding's o0..o14 parameters and of
// Options::overrides. This is not the Role order: index 2 here is the plate override, while Role 2
// is kFraming. Entry 0 is sent to collection resolution as content_collection_override.
constexpr const char* kOverrideNames[kRoles] = {
    "collection_override",             "assembly_collection_override",   "plate_collection_override",
    "hardware_collection_override",    "framing_collection_override",    "roof_rafter_collection_override",
    "sheath_collection_override",      "wall_sheath_collection_override", "wall_clad_collection_override",
    "wall_gypsum_collection_override", "batten_collection_override",     "clad_collection_override",
    "gutter_collection_override",      "soffit_collection_override",     "insulation_collection_override",
};

// The handles are borrowed from the binding call and Build holds Options by reference, so both
// must outlive run().
struct Options {
    std::array<nb::handle, kRoles> overrides;
    nb::handle select_result, assembly_name, temporary;
};

// Target collections in the order collection resolution gives them.
enum Role {
    // The roles run from kAssembly = 0 to kInsulation = 14, giving fifteen values that index
    // Prepared::collections and must match the first kRoles items returned by _truss_collections.
    kAssembly,
    // The content collection receives the per-station truss parents and their member objects.
    kContent,
    kFraming,
    kRoofRafter,
    kPlate,
    kHardware,
    kSheath,
    kWallSheath,
    kWallClad,
    kWallGypsum,
    kBatten,
    kClad,
    kGutter,
    kSoffit,
    kInsulation,
};

// Everything the build preparation hands to the object builders.
struct Prepared {
    // scale converts parameter lengths to scene units. asset_scale applies only to tie assets, and
    // preferences is the extra item that follows the collections in the resolution result.
    nb::object scale, asset_scale, placement_matrix, preferences;
    std::array<nb::object, kRoles> collections;
    nb::object lumber_material, use_wood_texture, ceiling_gypsum_material, gutter_material, finish_fascia_material,
        soffit_material, insulation_material, insulation_physical_size, roof_sheathing_material,
        wall_sheathing_materials, wall_cladding_material, wall_cladding_physical_size, plate_material,
        heel_panel_plate_material, inch_scale, roof_cladding_material, roof_cladding_physical_size,
        roof_cladding_uv_dimensions, insulation_uv_dimensions, wall_cladding_uv_dimensions, wood_uv_dimensions,
        plate_uv_dimensions, heel_panel_plate_uv_dimensions, roof_sheathing_uv_spec;
    // This stays false unless materials_on(preferences) says otherwise, and while false no truss
    // or heel-panel plate material is ensured.
    bool materials_enabled = false;
};

class Build {
public:
    // Every argument is kept by reference or borrowed handle, so the globals, context, result and
    // options must live until run() returns.
    Build(const ModuleGlobals& g, nb::handle context, nb::handle placement_result, const Options& options)
        : g_(g), context_(context), result_(placement_result), options_(options) {}

    // The four stages must run in this order, because each one fills state the next reads:
    // parameters_ and unit_system_, then plans_, then prep_, then the created objects.
    nb::object run() {
        check_placement();
        calculate();
        prepare();
        return build_objects();
    }

private:
    // ---- placement checks ----

    void check_placement() {
        // A result without family_id gives None, which is not equal to COMMON, so it is rejected
        // here too.
        if (!equals(get(result_, "family_id"), "COMMON")) geometry_error(g_, "The placement result is not a Common Truss");
        parameters_ = get(result_, "parameters");
        if (!isinstance_of(parameters_, g_["Mapping"]))
            geometry_error(g_, "The Common Truss placement parameters are missing");
        // A missing unit_system defaults to IMPERIAL, and the value is upper-cased, so "metric" is
        // accepted as METRIC.
        unit_system_ = upper_of(check(PyObject_CallMethod(result_.ptr(), "get", "ss", "unit_system", "IMPERIAL")));
        if (!text_is(unit_system_, "IMPERIAL") && !text_is(unit_system_, "METRIC"))
            geometry_error(g_, "The Common Truss unit system is invalid");
    }

    // ---- the calculation road ----

    void calculate() {
        // Any failure whose type is one of kCalculationErrors is re-raised as a geometry error
        // with the same message and the original exception passed along. Every other exception
        // propagates unchanged.
        try {
            guarded([&] { road(); });
        } catch (nb::python_error& e) {
            for (const char* name : kCalculationErrors)
                if (isinstance_of(e.value(), g_[name])) geometry_error(g_, py_str(e.value()), e.value());
            throw;
        }
    }

    // The order follows the data each plan needs. Geometry and the array plan come first, the
    // roof-return plan needs both, the envelope needs the return plan, and framing, cladding,
    // gutter and soffit plans take envelope and/or return plan. The heel block plan must follow
    // the plate plan.
    void road() {
        BuildPlans& p = plans_;
        nb::handle prm = parameters_, unit = unit_system_;
        p.geometry = call(g_["calculate_common_truss"], {prm, unit});
        nb::handle geo = p.geometry;
        p.array_plan = call(g_["calculate_truss_array_plan"], {prm});
        nb::handle array = p.array_plan;
        p.plate_plan = call(g_["calculate_common_plate_plan"], {geo, prm, unit});
        p.tie_plan = call(g_["calculate_fink_tie_plan"], {geo, prm, unit});
        p.roof_return_plan = call(g_["calculate_fink_roof_return_plan"], {geo, array, prm, unit});
        nb::handle ret = p.roof_return_plan;
        p.roof_envelope = call(g_["calculate_fink_roof_envelope"], {geo, prm, ret});
        nb::handle env = p.roof_envelope;
        p.gable_sheathing_plan = call(g_["calculate_fink_gable_sheathing_plan"], {geo, array, prm});
        p.gable_cladding_plan = call(g_["calculate_fink_gable_cladding_plan"], {geo, array, prm});
        p.eave_gable_framing_plan =
            call(g_["calculate_fink_eave_gable_framing_plan"], {geo, array, env, prm, unit, ret});
        // The heel block plan receives the plate plan's enabled flag and thickness as keywords, so
        // heel panels agree with the truss plates.
        nb::object enabled = field(p.plate_plan, "enabled");
        nb::object thickness = field(p.plate_plan, "thickness");
        p.heel_block_plan = call(g_["calculate_fink_heel_block_plan"], {geo, array, prm, unit},
                                 {{"plates_enabled", enabled}, {"plate_thickness", thickness}});
        p.roof_batten_plan = call(g_["calculate_fink_roof_batten_plan"], {geo, array, env, prm, unit});
        p.roof_cladding_plan = call(g_["calculate_fink_roof_cladding_plan"], {geo, array, env, prm, unit, ret});
        p.ceiling_gypsum_plan = call(g_["calculate_fink_ceiling_gypsum_plan"], {geo, array, prm, unit});
        p.gutter_plan = call(g_["calculate_fink_gutter_plan"], {geo, array, env, prm, unit, ret});
        p.soffit_plan = call(g_["calculate_fink_soffit_plan"], {geo, array, prm, unit, ret});
        p.insulation_plan = call(g_["calculate_fink_insulation_plan"], {geo, array, prm, unit});
    }

    // ---- build preparation ----

    nb::object ensure(const char* function, std::initializer_list<nb::handle> args) {
        return call(g_[function], args);
    }
    // None passes through so that absent physical sizes stay absent. Otherwise both sides are
    // multiplied by inch_scale, which must already be set; for example, (48, 96) with inch_scale
    // 0.0254 gives (1.2192, 2.4384).
    nb::object scaled(nb::handle size) {
        if (size.is_none()) return nb::none();
        return nb::make_tuple(multiply(item_at(size, 0), prep_.inch_scale), multiply(item_at(size, 1), prep_.inch_scale));
    }
    // This converts a fixed size given in inches to scene units with inch_scale; for example,
    // sizes(120, 5) with inch_scale 0.0254 is (3.048, 0.127).
    nb::object sizes(double width, double height) {
        return nb::make_tuple(multiply(nb::float_(width), prep_.inch_scale), multiply(nb::float_(height), prep_.inch_scale));
    }
    // The value must unpack into exactly as many parts as there are targets, and each target
    // receives its own reference to the matching part in order.
    static void unpack_into(nb::handle value, std::initializer_list<nb::object*> targets) {
        std::vector<HostValuePtr> parts = PyValue(nb::borrow(value)).unpack(targets.size());
        std::size_t i = 0;
        for (nb::object* t : targets) *t = nb::borrow(object_of(*parts[i++]));
    }
    // Stops at the first solid whose kind equals the text. An empty solids iterable gives false.
    bool any_solid_of_kind(nb::handle solids, const char* kind) {
        for (const HostValuePtr& solid : PyValue(nb::borrow(solids)).iterate())
            if (equals(field(object_of(*solid), "kind"), kind)) return true;
        return false;
    }

    // Materials are ensured only for pieces the plans actually contain, so a missing asset is
    // never requested for a disabled or empty piece.
    void prepare() {
        const BuildPlans& p = plans_;
        Prepared& r = prep_;
        r.scale = g_["_parameter_scale_to_blender_units"](result_);
        // The tie asset scale is asked for only when ties are enabled; otherwise it is a neutral
        // 1.0.
        r.asset_scale = truth(field(p.tie_plan, "enabled")) ? g_["_asset_scale_to_blender_units"](result_)
                                                                : nb::float_(1.0);
        r.placement_matrix = g_["_placement_matrix"](result_);

        nb::dict overrides;
        // The overrides are passed by keyword, with slot 0 renamed to content_collection_override.
        // The resolver returns kRoles collections in Role order followed by the preferences,
        // kRoles + 1 items in all.
        for (int i = 0; i < kRoles; ++i)
            overrides[i == 0 ? "content_collection_override" : kOverrideNames[i]] = options_.overrides[i];
        nb::object resolved = check(PyObject_Call(g_["_truss_collections"].ptr(),
                                                    nb::make_tuple(context_).ptr(), overrides.ptr()));
        std::vector<HostValuePtr> parts = PyValue(resolved).unpack(kRoles + 1);
        for (int i = 0; i < kRoles; ++i) r.collections[i] = nb::borrow(object_of(*parts[i]));
        r.preferences = nb::borrow(object_of(*parts[kRoles]));
        nb::handle prefs = r.preferences;

        unpack_into(ensure("_ensure_lumber_material", {prefs}), {&r.lumber_material, &r.use_wood_texture});
        // The gypsum material is ensured only when the ceiling plan has a gypsum entry.
        r.ceiling_gypsum_material = field(p.ceiling_gypsum_plan, "gypsum").is_none()
                                        ? nb::none()
                                        : ensure("_ensure_ceiling_gypsum_material", {prefs});
        r.gutter_material = nb::none();
        if (truth(field(p.gutter_plan, "gutters")) || truth(field(p.gutter_plan, "downspouts")))
            r.gutter_material = ensure("_ensure_gutter_material", {prefs, field(p.gutter_plan, "material_id")});
        nb::object soffit_solids = field(p.soffit_plan, "solids");
        r.finish_fascia_material = nb::none();
        // The fascia and soffit materials share one ensure function, told apart by the kind text,
        // and each is ensured only when at least one soffit solid of that kind exists.
        if (any_solid_of_kind(soffit_solids, "FINISH_FASCIA"))
            r.finish_fascia_material = ensure("_ensure_soffit_material",
                                              {prefs, field(p.soffit_plan, "finish_fascia_material"),
                                               text("FINISH_FASCIA")});
        r.soffit_material = nb::none();
        if (any_solid_of_kind(soffit_solids, "SOFFIT"))
            r.soffit_material = ensure("_ensure_soffit_material",
                                       {prefs, field(p.soffit_plan, "soffit_material"), text("SOFFIT")});
        r.insulation_material = r.insulation_physical_size = nb::none();
        if (truth(field(p.insulation_plan, "solids")))
            unpack_into(ensure("_ensure_insulation_material", {prefs, field(p.insulation_plan, "material_id")}),
                        {&r.insulation_material, &r.insulation_physical_size});
        r.materials_enabled = materials_on(prefs);
        r.roof_sheathing_material = nb::none();
        if (truth(field(p.roof_envelope, "sheathing_enabled")))
            r.roof_sheathing_material =
                ensure("_ensure_roof_sheathing_material", {prefs, field(p.roof_envelope, "material_id")});
        // One material bundle is ensured per distinct panel material id. For example, panels with
        // ids A, A and B cause two ensure calls, keyed A and B.
        nb::dict bundles;
        for (const HostValuePtr& panel : PyValue(field(p.gable_sheathing_plan, "panels")).iterate()) {
            nb::object id = field(object_of(*panel), "material_id");
            // PyDict_Contains returns -1 on failure, such as an unhashable id, and that is raised
            // as a host error.
            int known = PyDict_Contains(bundles.ptr(), id.ptr());
            if (known < 0) throw_host_error();
            if (!known) bundles[id] = ensure("_ensure_wall_sheathing_materials", {prefs, id});
        }
        r.wall_cladding_material = r.wall_cladding_physical_size = nb::none();
        if (truth(field(p.gable_cladding_plan, "solids")))
            unpack_into(ensure("_ensure_wall_cladding_material", {prefs, field(p.gable_cladding_plan, "material_id")}),
                        {&r.wall_cladding_material, &r.wall_cladding_physical_size});
        r.plate_material = nb::none();
        const bool wood_plates = equals(field(p.plate_plan, "plate_type"), "WOOD");
        // Both plate kinds need plates enabled and materials on. Wood plates use the wood plate
        // material; every other plate type uses the metal one.
        if (truth(field(p.plate_plan, "enabled")) && r.materials_enabled)
            r.plate_material = ensure(wood_plates ? "ensure_wood_plate_material" : "ensure_metal_plate_material", {});
        r.heel_panel_plate_material = nb::none();
        if (truth(field(p.heel_block_plan, "panel_plates")) && r.materials_enabled)
            r.heel_panel_plate_material = ensure("ensure_metal_plate_material", {});
        // With IMPERIAL parameters inch_scale is scale itself; with METRIC it is scale × 25.4. For
        // example, METRIC with scale 0.001 gives 0.0254.
        r.inch_scale = text_is(unit_system_, "IMPERIAL") ? r.scale : multiply(r.scale, nb::float_(25.4));
        r.roof_cladding_material = r.roof_cladding_physical_size = nb::none();
        // Main cladding, a ridge cap, or either return-plan cladding list needs the roof cladding
        // material, which is always taken from the cladding plan's material id.
        if (truth(field(p.roof_cladding_plan, "cladding_solids")) ||
            !field(p.roof_cladding_plan, "ridge_cap").is_none() ||
            truth(field(p.roof_return_plan, "return_cladding_solids")) ||
            truth(field(p.roof_return_plan, "main_cladding_solids")))
            unpack_into(ensure("_ensure_roof_cladding_material", {prefs, field(p.roof_cladding_plan, "material_id")}),
                        {&r.roof_cladding_material, &r.roof_cladding_physical_size});

        // These scalings must follow the inch_scale assignment above, because scaled() multiplies
        // by it.
        r.roof_cladding_uv_dimensions = scaled(r.roof_cladding_physical_size);
        r.insulation_uv_dimensions = scaled(r.insulation_physical_size);
        r.wall_cladding_uv_dimensions = scaled(r.wall_cladding_physical_size);
        // The wood texture size applies only when the lumber material reports that a wood texture
        // is used.
        r.wood_uv_dimensions = truth(r.use_wood_texture) ? sizes(120.0, 5.0) : nb::none();
        r.roof_sheathing_uv_spec = r.roof_sheathing_material.is_none()
                                       ? nb::none()
                                       : ensure("_roof_sheathing_uv_spec",
                                                {field(p.roof_envelope, "material_id"), r.inch_scale});
        nb::dict scaled_bundles;
        // Each bundle unpacks into base and exterior materials with their physical sizes. The
        // materials are kept and both sizes are scaled, with None staying None.
        for (auto [id, bundle] : bundles) {
            nb::object base, exterior, base_size, exterior_size;
            unpack_into(bundle, {&base, &exterior, &base_size, &exterior_size});
            scaled_bundles[id] = nb::make_tuple(base, exterior, scaled(base_size), scaled(exterior_size));
        }
        r.wall_sheathing_materials = scaled_bundles;
        // There is no plate size without a plate material. Otherwise wood plates get 96 × 48 and
        // metal plates 2 × 1.375, both scaled by inch_scale.
        r.plate_uv_dimensions = r.plate_material.is_none() ? nb::none()
                                : wood_plates              ? sizes(96.0, 48.0)
                                                           : sizes(2.0, 1.375);
        r.heel_panel_plate_uv_dimensions = r.heel_panel_plate_material.is_none() ? nb::none() : sizes(2.0, 1.375);
    }

    // ---- the objects ----

    nb::object build_objects() {
        // The timestamp is datetime.now() formatted as fourteen digits, year through second, and
        // it is used only when no assembly name is given.
        nb::object timestamp =
            check(PyObject_CallMethod(field(g_["datetime"], "now")().ptr(), "strftime", "s", "%Y%m%d%H%M%S"));
        // An empty or None assembly_name falls back to TRUSS_ASSEMBLY_ followed by the timestamp.
        name_ = truth(options_.assembly_name) ? nb::borrow(options_.assembly_name)
                                              : concatenate({text("TRUSS_ASSEMBLY_"), timestamp});
        temporary_ = truth(options_.temporary);
        select_ = truth(options_.select_result);
        // Both lists start empty before assembly begins. If assemble() fails, the cleanup receives
        // whatever objects and meshes were recorded up to that point.
        created_objects_ = check(PyList_New(0));
        created_meshes_ = check(PyList_New(0));
        return with_cleanup([&] { return assemble(); },
                            [&] { g_["_remove_created_data"](created_objects_, created_meshes_); });
    }

    nb::object assemble() {
        const Prepared& r = prep_;
        // The empty's display size is span × scale × 0.025, with a minimum of 0.25. For example,
        // span 240 at scale 0.0254 gives 0.1524, which becomes 0.25. The negated comparison also
        // replaces a NaN with 0.25.
        nb::object span = multiply(multiply(field(plans_.geometry, "span"), r.scale), nb::float_(0.025));
        nb::object display = span;
        if (!(py_float(span) >= 0.25)) display = nb::float_(0.25);
        assembly_ = empty(r.collections[kAssembly], name_, display);
        // The assembly empty is recorded first, so a failure in any later step also removes it.
        append(created_objects_, assembly_);
        RecordInputs inputs{parameters_, result_, r.collections.data(), temporary_};
        // The design record is written before the world matrix is set, and write_base_matrix runs
        // only after place() has set it.
        write_design_record(g_, assembly_, inputs, plans_);
        place();
        write_base_matrix(g_, assembly_);
        envelope_objects();
        stations();
        if (select_) select();
        return assembly_;
    }

    nb::object empty(nb::handle collection, nb::handle name, nb::handle display_size) {
        // When the globals report _new_empty as their own, the C++ create_empty is used directly;
        // otherwise whatever _new_empty the globals now hold is called.
        if (g_.is_own("_new_empty")) return create_empty(g_, collection, name, display_size);
        return g_["_new_empty"](collection, name, display_size);
    }

    void place() {
        nb::handle geometry = plans_.geometry;
        // The placement is shifted by (0, ply × scale, buttcut × scale) in the assembly's local
        // frame, because the correction is multiplied on the right of the placement matrix.
        nb::object correction = field(g_["Matrix"], "Translation")(
            nb::make_tuple(0.0, multiply(field(geometry, "ply"), prep_.scale),
                           multiply(field(geometry, "buttcut"), prep_.scale)));
        nb::object world = check(PyNumber_MatrixMultiply(prep_.placement_matrix.ptr(), correction.ptr()));
        for (const HostValuePtr& row : PyValue(world).iterate())
            for (const HostValuePtr& v : row->iterate())
                if (!finite_single(v->to_float())) geometry_error(g_, "The Common Truss placement matrix is invalid");
        set_attr(assembly_, "matrix_world", world);
    }

    // Every object is recorded for cleanup. Its data goes on the mesh list only when the attribute
    // exists and is not None. A missing attribute is skipped, but any other lookup error is
    // raised.
    void record(nb::handle objects) {
        for (const HostValuePtr& item : PyValue(nb::borrow(objects)).iterate()) {
            nb::handle obj = object_of(*item);
            append(created_objects_, obj);
            PyObject* data = PyObject_GetAttrString(obj.ptr(), "data");
            if (!data) {
                if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_host_error();
                PyErr_Clear();
                continue;
            }
            nb::object mesh = nb::steal(data);
            if (!mesh.is_none()) append(created_meshes_, mesh);
        }
    }

    void envelope_objects() {
        const BuildPlans& p = plans_;
        const Prepared& r = prep_;
        const auto& c = r.collections;
        nb::handle a = assembly_, s = r.scale;
        // Each creator's returned objects pass through record(), so everything it makes is removed
        // again if a later step fails.
        auto creator = [&](const char* name, std::initializer_list<nb::handle> args) {
            record(call(g_[name], args));
        };
        // Every creator runs only when its plan has content, tested by truthiness or a non-None
        // entry, matching the conditions used when its material was ensured.
        if (truth(field(p.roof_envelope, "sheathing_enabled")))
            creator("_create_roof_sheathing_objects",
                    {c[kSheath], a, p.roof_envelope, s, r.roof_sheathing_material, r.roof_sheathing_uv_spec});
        if (truth(field(p.roof_return_plan, "enabled")))
            creator("_create_roof_return_objects",
                    {c[kRoofRafter], c[kFraming], c[kSheath], c[kClad], a, p.roof_return_plan, s, r.lumber_material,
                     r.roof_sheathing_material, r.roof_cladding_material, r.wood_uv_dimensions,
                     r.roof_sheathing_uv_spec, r.roof_cladding_uv_dimensions, field(p.geometry, "phi")});
        if (truth(field(p.gable_sheathing_plan, "panels")))
            creator("_create_gable_sheathing_objects",
                    {c[kWallSheath], a, p.gable_sheathing_plan, s, r.wall_sheathing_materials});
        if (truth(field(p.gable_cladding_plan, "solids")))
            creator("_create_gable_cladding_objects", {c[kWallClad], a, p.gable_cladding_plan, s,
                                                       r.wall_cladding_material, r.wall_cladding_uv_dimensions});
        if (truth(field(p.eave_gable_framing_plan, "solids")))
            creator("_create_eave_gable_framing_objects",
                    {c[kFraming], a, p.eave_gable_framing_plan, s, r.lumber_material, r.wood_uv_dimensions});
        nb::handle heel = p.heel_block_plan;
        // Heel objects are made when any of blocks, panel members or panel plates is non-empty,
        // using the C++ builder unless the global has been replaced.
        if (truth(field(heel, "blocks")) || truth(field(heel, "panel_members")) || truth(field(heel, "panel_plates"))) {
            if (g_.is_own("_create_heel_block_objects"))
                record(create_heel_block_objects(g_, c[kFraming], c[kPlate], a, heel, s, r.lumber_material,
                                                 r.wood_uv_dimensions, r.heel_panel_plate_material,
                                                 r.heel_panel_plate_uv_dimensions));
            else
                creator("_create_heel_block_objects",
                        {c[kFraming], c[kPlate], a, heel, s, r.lumber_material, r.wood_uv_dimensions,
                         r.heel_panel_plate_material, r.heel_panel_plate_uv_dimensions});
        }
        if (truth(field(p.roof_batten_plan, "solids")))
            creator("_create_roof_batten_objects",
                    {c[kBatten], a, p.roof_batten_plan, s, r.lumber_material, r.wood_uv_dimensions});
        if (truth(field(p.roof_cladding_plan, "cladding_solids")) || truth(field(p.roof_cladding_plan, "ridge_cap")))
            creator("_create_roof_cladding_objects", {c[kClad], a, p.roof_cladding_plan, s, r.roof_cladding_material,
                                                      r.roof_cladding_uv_dimensions});
        // The ceiling creator runs for gypsum alone or for battens alone and receives both the
        // gypsum and the batten collections.
        if (!field(p.ceiling_gypsum_plan, "gypsum").is_none() || truth(field(p.ceiling_gypsum_plan, "battens")))
            creator("_create_ceiling_gypsum_objects",
                    {c[kWallGypsum], c[kBatten], a, p.ceiling_gypsum_plan, s, r.ceiling_gypsum_material,
                     r.lumber_material, r.wood_uv_dimensions});
        if (truth(field(p.soffit_plan, "solids")))
            creator("_create_soffit_objects",
                    {c[kSoffit], a, p.soffit_plan, s, r.finish_fascia_material, r.soffit_material});
        if (truth(field(p.gutter_plan, "gutters")) || truth(field(p.gutter_plan, "downspouts")))
            creator("_create_gutter_objects", {c[kGutter], a, p.gutter_plan, s, r.gutter_material});
        if (truth(field(p.insulation_plan, "solids")))
            creator("_create_insulation_objects", {c[kInsulation], a, p.insulation_plan, s, r.insulation_material,
                                                   r.insulation_uv_dimensions});
    }

    void stations() {
        const BuildPlans& p = plans_;
        const Prepared& r = prep_;
        nb::handle geometry = p.geometry, plate_plan = p.plate_plan, tie_plan = p.tie_plan;
        // A station empty's display size is web_depth × scale, with a minimum of 0.05. For
        // example, 3.5 × 0.0254 = 0.0889 is kept.
        nb::object display = multiply(field(geometry, "web_depth"), r.scale);
        if (0.05 > py_float(display)) display = nb::float_(0.05);
        nb::object ply = field(geometry, "ply");
        const bool plates = truth(field(plate_plan, "enabled"));
        const bool wood = plates && equals(field(plate_plan, "plate_type"), "WOOD");
        const bool own_member = g_.is_own("_create_member_object");
        for (const HostValuePtr& item : PyValue(field(p.array_plan, "stations")).iterate()) {
            nb::handle station = object_of(*item);
            nb::object name = field(station, "name");
            // Each station gets its own parent empty in the content collection. It is parented to
            // the assembly and placed at y = station × scale, so station 24 at scale 0.0254 sits
            // at y = 0.6096.
            nb::object truss_parent = empty(r.collections[kContent], name, display);
            append(created_objects_, truss_parent);
            set_attr(truss_parent, "parent", assembly_);
            nb::object along = field(station, "station");
            set_attr(truss_parent, "location", nb::make_tuple(0.0, multiply(along, r.scale), 0.0));
            nb::object kind = field(station, "geometry_kind");
            set_properties(truss_parent, {{"tarvok_object_type", text("TRUSS_GROUP")},
                                          {"tarvok_generated", Py_True},
                                          {"tarvok_geometry_kind", kind},
                                          {"tarvok_station", along}});
            nb::object number = field(station, "truss_number");
            // The truss number property is written only when the station has a number.
            if (!number.is_none()) set_properties(truss_parent, {{"tarvok_truss_number", number}});

            // Only the GABLE kind selects the gable members, plates and ties; every other kind
            // uses the normal sets.
            const bool gable = equals(kind, "GABLE");
            for (const HostValuePtr& profile :
                 PyValue(field(geometry, gable ? "gable_members" : "normal_members")).iterate()) {
                nb::handle args[] = {r.collections[kContent], truss_parent, name, object_of(*profile),
                                     r.scale, ply, r.lumber_material, r.wood_uv_dimensions};
                // Each member is recorded along with its data, which is appended even when it is
                // None.
                nb::object member = own_member ? create_member_object(g_, args[0], args[1], args[2], args[3], args[4],
                                                                      args[5], args[6], args[7])
                                               : call(g_["_create_member_object"], {args[0], args[1], args[2], args[3],
                                                                                    args[4], args[5], args[6], args[7]});
                append(created_objects_, member);
                append(created_meshes_, field(member, "data"));
            }
            if (plates) {
                nb::object specs = field(plate_plan, gable ? "gable_plates" : "normal_plates");
                nb::object made = call(g_[wood ? "create_fink_wood_plate_objects" : "create_fink_metal_plate_objects"],
                                       {r.collections[kPlate], truss_parent, name, specs, r.scale, ply,
                                        field(plate_plan, "thickness"), r.plate_material, r.plate_uv_dimensions});
                // The plate result is turned into a list once, so both loops walk the same objects
                // even if the creator returned a one-shot iterator.
                nb::object listed = check(PySequence_List(made.ptr()));
                for (nb::handle obj : nb::borrow<nb::list>(listed)) append(created_objects_, obj);
                for (nb::handle obj : nb::borrow<nb::list>(listed)) append(created_meshes_, field(obj, "data"));
            }
            nb::object ties = field(tie_plan, gable ? "gable_ties" : "normal_ties");
            // A station with no ties has nothing left to build, so the loop moves to the next
            // station.
            if (!truth(ties)) continue;
            nb::object tie_objects;
            try {
                guarded([&] {
                    tie_objects = call(g_["create_fink_hurricane_tie_objects"],
                                       {r.collections[kHardware], truss_parent, name, ties, r.scale, r.asset_scale});
                });
            } catch (nb::python_error& e) {
                // A tie geometry failure is re-raised as a geometry error with its message. Tie
                // objects are then recorded without their meshes.
                if (isinstance_of(e.value(), g_["FinkTieGeometryError"]))
                    geometry_error(g_, py_str(e.value()), e.value());
                throw;
            }
            for (const HostValuePtr& obj : PyValue(tie_objects).iterate()) append(created_objects_, object_of(*obj));
        }
    }

    void select() {
        // The selection is copied into a tuple before anything is deselected, so the loop does not
        // walk a collection that changes under it. Afterwards only the assembly is selected and it
        // becomes the active object.
        nb::object selected = check(PySequence_Tuple(field(context_, "selected_objects").ptr()));
        for (nb::handle obj : nb::borrow<nb::tuple>(selected))
            check(PyObject_CallMethod(obj.ptr(), "select_set", "O", Py_False));
        check(PyObject_CallMethod(assembly_.ptr(), "select_set", "O", Py_True));
        set_attr(field(field(context_, "view_layer"), "objects"), "active", assembly_);
    }

    const ModuleGlobals& g_;
    nb::handle context_;
    nb::handle result_;
    const Options& options_;
    nb::object parameters_, unit_system_;
    BuildPlans plans_;
    Prepared prep_;
    nb::object name_, assembly_, created_objects_, created_meshes_;
    // These defaults are replaced by build_objects() before assemble() reads them.
    bool temporary_ = false, select_ = true;
};

nb::object from_json(const ModuleGlobals& g, nb::handle context, nb::handle placement_result_json) {
    nb::object result;
    try {
        // json.loads failing with a TypeError or ValueError becomes a geometry error that carries
        // the original exception. Other errors propagate.
        result = field(g["json"], "loads")(placement_result_json);
    } catch (nb::python_error& e) {
        if (e.matches(PyExc_TypeError) || e.matches(PyExc_ValueError))
            geometry_error(g, "The Common Truss placement result is not valid JSON", e.value());
        throw;
    }
    if (!isinstance_of(result, g["Mapping"]))
        geometry_error(g, "The Common Truss placement result must be an object");
    // The parsed mapping goes through the global create_common_fink_assembly, so every keyword
    // option keeps its default.
    return g["create_common_fink_assembly"](context, result);
}

}  // namespace

void define_assembly_builder(nb::module_& m, ModuleGlobals& g) {
    const ModuleGlobals* gp = &g;
    // These three names are registered so that the builder can later test whether each global is
    // still the module's own function and call the C++ version directly.
    g.keep_own("_new_empty");
    g.keep_own("_create_member_object");
    g.keep_own("_create_heel_block_objects");

    // None entries in either list are skipped. The remaining objects and meshes are handed to
    // remove_created together.
    m.def("_remove_created_data", bound2([gp](nb::handle objects, nb::handle meshes) {
        CreatedData made;
        for (const HostValuePtr& obj : PyValue(nb::borrow(objects)).iterate())
            if (!obj->is_none()) made.objects.push_back(nb::borrow(object_of(*obj)));
        for (const HostValuePtr& mesh : PyValue(nb::borrow(meshes)).iterate())
            if (!mesh->is_none()) made.meshes.push_back(nb::borrow(object_of(*mesh)));
        remove_created(*gp, made, true);
        return nb::none();
    }), "objects"_a.none(), "meshes"_a.none());

    auto build = [gp](nb::handle context, nb::handle placement_result, nb::handle o0, nb::handle o1, nb::handle o2,
                      nb::handle o3, nb::handle o4, nb::handle o5, nb::handle o6, nb::handle o7, nb::handle o8,
                      nb::handle o9, nb::handle o10, nb::handle o11, nb::handle o12, nb::handle o13, nb::handle o14,
                      nb::handle select_result, nb::handle assembly_name, nb::handle temporary) {
        // o0..o14 arrive in kOverrideNames order and fill Options::overrides in that same order.
        Options options{{o0, o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14},
                        select_result, assembly_name, temporary};
        return guarded([&] { return Build(*gp, context, placement_result, options).run(); });
    };
    // Every option is keyword-only. Each collection override defaults to None, select_result to
    // True and temporary to False.
    m.def("create_common_fink_assembly", build, "context"_a.none(), "placement_result"_a.none(), nb::kw_only(),
          nb::arg(kOverrideNames[0]).none() = nb::none(), nb::arg(kOverrideNames[1]).none() = nb::none(),
          nb::arg(kOverrideNames[2]).none() = nb::none(), nb::arg(kOverrideNames[3]).none() = nb::none(),
          nb::arg(kOverrideNames[4]).none() = nb::none(), nb::arg(kOverrideNames[5]).none() = nb::none(),
          nb::arg(kOverrideNames[6]).none() = nb::none(), nb::arg(kOverrideNames[7]).none() = nb::none(),
          nb::arg(kOverrideNames[8]).none() = nb::none(), nb::arg(kOverrideNames[9]).none() = nb::none(),
          nb::arg(kOverrideNames[10]).none() = nb::none(), nb::arg(kOverrideNames[11]).none() = nb::none(),
          nb::arg(kOverrideNames[12]).none() = nb::none(), nb::arg(kOverrideNames[13]).none() = nb::none(),
          nb::arg(kOverrideNames[14]).none() = nb::none(), "select_result"_a.none() = nb::bool_(true),
          "assembly_name"_a.none() = nb::none(), "temporary"_a.none() = nb::bool_(false),
          "Build a complete Common truss assembly in the open Blender scene from a placement result; returns the "
          "assembly empty.");
    m.def("create_common_fink_assembly_from_json", bound2([gp](nb::handle context, nb::handle text_value) {
        return from_json(*gp, context, text_value);
    }), "context"_a.none(), "placement_result_json"_a.none(),
          "Build a Common truss assembly from the JSON text of a placement result.");
}

}  // namespace tarvok::py::scene
