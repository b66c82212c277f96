-- Whether the operator of the connection approves the current step of the version a (included
-- by the approval list and its pending count, never asked for by name): a flow line of the
-- version on its approval date whose step's work group holds him on the instruction's date,
-- and either the flow has ended or that line waits with no earlier waiting step of the same
-- account and direction.
exists (select 1
          from tinstructionapprove y, tinstructionapproveflow z, topworkgroup w
         where y.l_daily_instruction_no = a.l_daily_instruction_no
           and y.l_index_daily_modify = a.l_index_daily_modify
           and y.c_approve_type = '2'
           and y.l_date = case when a.l_index_daily_modify = 1 then a.l_direct_date else a.l_modify_date end
           and z.l_approve_flow_id = y.l_approve_flow_id
           and w.l_workgroup_id = z.l_approve_workgroup
           and w.l_operator_no = :caller_operator_no
           and (w.l_begin_date = 0 or w.l_begin_date <= a.l_date)
           and (w.l_end_date = 0 or w.l_end_date >= a.l_date)
           and (a.c_flow_approve_status <> '1'
                or (y.c_approve_result = '1'
                    and not exists (select 1
                                      from tinstructionapprove bb, tinstructionapproveflow zz
                                     where bb.l_daily_instruction_no = y.l_daily_instruction_no
                                       and bb.l_index_daily_modify = y.l_index_daily_modify
                                       and bb.l_fund_id = y.l_fund_id
                                       and bb.c_entrust_direction = y.c_entrust_direction
                                       and bb.l_date = y.l_date
                                       and bb.c_approve_type = '2'
                                       and bb.c_approve_result = '1'
                                       and zz.l_approve_flow_id = bb.l_approve_flow_id
                                       and zz.l_order < z.l_order))))
