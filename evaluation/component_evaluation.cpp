#include "evaluation/component_evaluation.h"

#include "evaluation/strength_engine.h"
#include "model/r_component.h"

std::optional<std::string> Evaluate_Single_Component(R_Component& component)
{
    // From_Dev_Record also brings in the work record's own name, dates and instrument texts,
    // which To_Dev_Record does not fill; the component's texts are put back afterwards.
    const S_String name = component.Component_Name;
    const S_String component_date = component.Component_Date;
    const S_String produced_date = component.Produced_Date;
    const S_String device_type = component.Device_Type;
    const S_String device_num = component.Device_num;

    component.To_Dev_Record(Eval_Record);
    Eval_Area_Count = Eval_Record.Areas_Number;
    Eval_Areas = Eval_Record.Areas;
    if (auto message = Evaluate_Component())
        return message;
    component.From_Dev_Record(Eval_Record);
    component.Component_Date = component_date;
    component.Produced_Date = produced_date;
    component.Device_Type = device_type;
    component.Device_num = device_num;
    component.Component_Name = name;
    return std::nullopt;
}
