"""The package and Blender's own module live in one process."""


def test_bpy_and_the_truss_core_in_one_process(worked_parameters):
    import bpy

    from tarvok_truss_core import fink_truss_solver

    geometry = fink_truss_solver.calculate_fink(worked_parameters, "IMPERIAL")
    bc = fink_truss_solver._member_by_name(geometry.normal_members, "BC")
    mesh = bpy.data.meshes.new("BC.MESH")
    mesh.from_pydata([(x, 0.0, z) for x, z in bc.points], [], [list(range(len(bc.points)))])
    try:
        assert len(mesh.vertices) == len(bc.points)
        assert bpy.app.version >= (4, 5, 0)
    finally:
        bpy.data.meshes.remove(mesh)
